PARAMETERS Pname Text, PBackColor Long, PForeColor Long, PBold Bit, PItalic Bit, PFontName Text, PSize IEEESingle, PStrikethru Bit, PUnderscore Bit;
INSERT INTO DisplayOptions (name, BackColor, ForeColor, Bold, Italic, FontName, [Size], Strikethru, Underscore)
VALUES (Pname, PBackColor, PForeColor, PBold, PItalic, PFontName, PSize, PStrikethru, PUnderscore);
