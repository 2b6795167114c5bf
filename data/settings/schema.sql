-- The settings database: the program's own state between runs.
-- The program reaches these tables only through the stored queries in queries/.

CREATE TABLE LastDatabase (last_db MEMO);

-- The one row the update query overwrites; nothing inserts another.
INSERT INTO LastDatabase (last_db) VALUES (Null);

-- One display option record per display-area key.
CREATE TABLE DisplayOptions (
    name TEXT(50) NOT NULL CONSTRAINT pkDisplayOptions PRIMARY KEY,
    BackColor LONG,
    ForeColor LONG,
    Bold BIT,
    Italic BIT,
    Strikethru BIT,
    Underscore BIT,
    FontName TEXT(64),
    [Size] SINGLE
);

-- One row per (user database, QueryDef name) whose parameter values are kept. db_name is the
-- path as chosen, compared exactly: paths that differ only in letter case are two databases.
CREATE TABLE StickyQueries (
    query_id COUNTER CONSTRAINT pkStickyQueries PRIMARY KEY,
    db_name MEMO,
    query_name TEXT(64)
);

-- The kept parameter values, numbered from 1 in the order of the query's parameters.
CREATE TABLE StickyParameters (
    query_id LONG NOT NULL,
    parm_nbr SHORT NOT NULL,
    parm_value MEMO
);
