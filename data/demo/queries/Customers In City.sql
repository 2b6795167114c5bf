SELECT CompanyName, ContactName, City
FROM Customers
WHERE City = [Which city?]
ORDER BY CompanyName;
