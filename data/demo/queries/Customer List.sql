SELECT CustomerID, CompanyName, ContactName, City, Country
FROM Customers
ORDER BY CompanyName;
