TRANSFORM Sum([Order Details].Quantity)
SELECT Categories.CategoryName
FROM ((Categories INNER JOIN Products ON Categories.CategoryID = Products.CategoryID)
      INNER JOIN [Order Details] ON Products.ProductID = [Order Details].ProductID)
      INNER JOIN (Orders INNER JOIN Customers ON Orders.CustomerID = Customers.CustomerID)
      ON [Order Details].OrderID = Orders.OrderID
GROUP BY Categories.CategoryName
PIVOT Customers.Country;
