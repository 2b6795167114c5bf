PARAMETERS [Minimum Total] Currency;
SELECT Orders.OrderID, Orders.OrderDate, [Order Totals].Total
FROM Orders INNER JOIN [Order Totals] ON Orders.OrderID = [Order Totals].OrderID
WHERE [Order Totals].Total >= [Minimum Total]
ORDER BY [Order Totals].Total DESC;
