DELETE * FROM [Archived Orders];
