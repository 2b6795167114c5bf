PARAMETERS Pquery_id Long;
SELECT parm_value FROM StickyParameters
WHERE query_id = Pquery_id
ORDER BY parm_nbr;
