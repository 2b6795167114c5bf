PARAMETERS Pdb_name Text, Pquery_name Text;
SELECT query_id FROM StickyQueries
WHERE db_name = Pdb_name AND query_name = Pquery_name;
