PARAMETERS [Start Date] DateTime, [End Date] DateTime;
SELECT Orders.OrderID, Customers.CompanyName, Orders.OrderDate, Orders.Freight
FROM Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID
WHERE Orders.OrderDate Between [Start Date] And [End Date]
ORDER BY Orders.OrderDate;
