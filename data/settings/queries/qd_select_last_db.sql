SELECT last_db FROM LastDatabase;
