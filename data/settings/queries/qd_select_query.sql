PARAMETERS Pdb_name Text, Pquery_name Text;
SELECT query_id FROM StickyQueries
WHERE StrComp(db_name, Pdb_name, 0) = 0 AND query_name = Pquery_name;
