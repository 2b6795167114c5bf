PARAMETERS Pdb_name Text, Pquery_name Text;
INSERT INTO StickyQueries (db_name, query_name) VALUES (Pdb_name, Pquery_name);
