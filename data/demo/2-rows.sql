-- Rows are made from small word lists crossed with the digits 0 to 9; the helper
-- tables go again at the end.

CREATE TABLE Digits (d BYTE);
INSERT INTO Digits VALUES (0);
INSERT INTO Digits VALUES (1);
INSERT INTO Digits VALUES (2);
INSERT INTO Digits VALUES (3);
INSERT INTO Digits VALUES (4);
INSERT INTO Digits VALUES (5);
INSERT INTO Digits VALUES (6);
INSERT INTO Digits VALUES (7);
INSERT INTO Digits VALUES (8);
INSERT INTO Digits VALUES (9);

CREATE TABLE Places (d BYTE, City TEXT(30), Country TEXT(30));
INSERT INTO Places VALUES (0, 'Lisbon', 'Portugal');
INSERT INTO Places VALUES (1, 'Porto', 'Portugal');
INSERT INTO Places VALUES (2, 'Lyon', 'France');
INSERT INTO Places VALUES (3, 'Nantes', 'France');
INSERT INTO Places VALUES (4, 'Hamburg', 'Germany');
INSERT INTO Places VALUES (5, 'Leipzig', 'Germany');
INSERT INTO Places VALUES (6, 'Turin', 'Italy');
INSERT INTO Places VALUES (7, 'Bergen', 'Norway');
INSERT INTO Places VALUES (8, 'Cork', 'Ireland');
INSERT INTO Places VALUES (9, 'Ghent', 'Belgium');

CREATE TABLE Words (d BYTE, Colour TEXT(20), Surname TEXT(20), Trade TEXT(20));
INSERT INTO Words VALUES (0, 'Red', 'Almeida', 'Traders');
INSERT INTO Words VALUES (1, 'Blue', 'Bernard', 'Imports');
INSERT INTO Words VALUES (2, 'Green', 'Costa', 'Wholesale');
INSERT INTO Words VALUES (3, 'Amber', 'Dubois', 'Markets');
INSERT INTO Words VALUES (4, 'Silver', 'Eriksen', 'Supplies');
INSERT INTO Words VALUES (5, 'Golden', 'Fischer', 'Goods');
INSERT INTO Words VALUES (6, 'Ivory', 'Greco', 'Stores');
INSERT INTO Words VALUES (7, 'Black', 'Hansen', 'Merchants');
INSERT INTO Words VALUES (8, 'White', 'Murphy', 'Outfitters');
INSERT INTO Words VALUES (9, 'Copper', 'Peeters', 'Provisions');

INSERT INTO Categories VALUES (1, 'Widgets', 'Small parts for every workshop');
INSERT INTO Categories VALUES (2, 'Gadgets', 'Handy tools');
INSERT INTO Categories VALUES (3, 'Gizmos', Null);

INSERT INTO Suppliers (SupplierID, CompanyName, City, Country)
SELECT p.d + 1, w.Surname & ' ' & w.Trade, p.City, p.Country
FROM Places AS p, Words AS w
WHERE w.d = p.d;

INSERT INTO Products (ProductID, ProductName, SupplierID, CategoryID, UnitPrice, UnitsInStock, Discontinued)
SELECT c.d * 10 + w.d + 1, w.Colour & ' ' & cat.CategoryName, w.d + 1, cat.CategoryID,
       (c.d * 10 + w.d + 1) * 1.25 + 0.99, (w.d + 1) * (c.d + 2) * 3, w.d = 9
FROM Digits AS c, Words AS w, Categories AS cat
WHERE cat.CategoryID = c.d + 1;

INSERT INTO Customers (CustomerID, CompanyName, ContactName, City, Country)
SELECT t.d * 10 + p.d + 1, a.Colour & ' ' & p.City & ' ' & b.Trade, b.Surname, p.City, p.Country
FROM Digits AS t, Places AS p, Words AS a, Words AS b
WHERE a.d = t.d AND b.d = p.d;

INSERT INTO Orders (OrderID, CustomerID, OrderDate, Freight, ShipCity)
SELECT h.d * 100 + t.d * 10 + u.d + 1, t.d * 10 + u.d + 1,
       45658 + h.d * 36 + t.d * 3 + u.d \ 4, (h.d + 1) * 2.5 + u.d * 0.35, p.City
FROM Digits AS h, Digits AS t, Digits AS u, Places AS p
WHERE p.d = u.d;

INSERT INTO [Order Details] (OrderID, ProductID, UnitPrice, Quantity, Discount)
SELECT h.d * 100 + t.d * 10 + u.d + 1, pr.ProductID, pr.UnitPrice, k.d + t.d + 1, k.d * 0.05
FROM Digits AS h, Digits AS t, Digits AS u, Digits AS k, Products AS pr
WHERE k.d < 3 AND pr.ProductID = k.d * 10 + u.d + 1;

DROP TABLE Digits;
DROP TABLE Places;
DROP TABLE Words;
