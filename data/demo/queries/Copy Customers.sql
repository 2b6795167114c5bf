SELECT * INTO [Customer Copy] FROM Customers;
