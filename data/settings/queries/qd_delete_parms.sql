PARAMETERS Pquery_id Long;
DELETE FROM StickyParameters WHERE query_id = Pquery_id;
