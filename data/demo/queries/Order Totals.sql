SELECT [Order Details].OrderID, Count(*) AS Lines, Sum([Order Details].UnitPrice * [Order Details].Quantity) AS Total
FROM [Order Details]
GROUP BY [Order Details].OrderID;
