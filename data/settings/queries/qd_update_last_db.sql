PARAMETERS Plast_db Text;
UPDATE LastDatabase SET last_db = Plast_db;
