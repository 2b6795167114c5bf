PARAMETERS [Percent] Double;
UPDATE Products SET UnitPrice = UnitPrice * (1 + [Percent] / 100)
WHERE Discontinued = False;
