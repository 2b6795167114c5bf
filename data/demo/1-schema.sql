-- The demo database: a small trading business to try the program on.

CREATE TABLE Categories (
    CategoryID LONG CONSTRAINT pkCategories PRIMARY KEY,
    CategoryName TEXT(30) NOT NULL,
    Description MEMO
);

CREATE TABLE Suppliers (
    SupplierID LONG CONSTRAINT pkSuppliers PRIMARY KEY,
    CompanyName TEXT(40) NOT NULL,
    City TEXT(30),
    Country TEXT(30)
);

CREATE TABLE Products (
    ProductID LONG CONSTRAINT pkProducts PRIMARY KEY,
    ProductName TEXT(40) NOT NULL,
    SupplierID LONG,
    CategoryID LONG,
    UnitPrice CURRENCY,
    UnitsInStock SHORT,
    Discontinued BIT
);

CREATE TABLE Customers (
    CustomerID LONG CONSTRAINT pkCustomers PRIMARY KEY,
    CompanyName TEXT(40) NOT NULL,
    ContactName TEXT(30),
    City TEXT(30),
    Country TEXT(30)
);

CREATE TABLE Orders (
    OrderID LONG CONSTRAINT pkOrders PRIMARY KEY,
    CustomerID LONG,
    OrderDate DATETIME,
    Freight CURRENCY,
    ShipCity TEXT(30)
);

CREATE TABLE [Order Details] (
    OrderID LONG NOT NULL,
    ProductID LONG NOT NULL,
    UnitPrice CURRENCY,
    Quantity SHORT,
    Discount SINGLE
);

-- Stays empty: the archive queries fill and empty it.
CREATE TABLE [Archived Orders] (
    OrderID LONG,
    CustomerID LONG,
    OrderDate DATETIME,
    Freight CURRENCY,
    ShipCity TEXT(30)
);
