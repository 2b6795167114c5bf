PARAMETERS [Before] DateTime;
INSERT INTO [Archived Orders] (OrderID, CustomerID, OrderDate, Freight, ShipCity)
SELECT OrderID, CustomerID, OrderDate, Freight, ShipCity
FROM Orders
WHERE OrderDate < [Before];
