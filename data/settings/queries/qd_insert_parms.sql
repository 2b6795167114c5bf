PARAMETERS Pquery_id Long, Pparm_nbr Short, Pparm_value Text;
INSERT INTO StickyParameters (query_id, parm_nbr, parm_value) VALUES (Pquery_id, Pparm_nbr, Pparm_value);
