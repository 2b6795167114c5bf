PARAMETERS Pname Text, PBackColor Long, PForeColor Long, PBold Bit, PItalic Bit, PFontName Text, PSize IEEESingle, PStrikethru Bit, PUnderscore Bit;
UPDATE DisplayOptions
SET BackColor = PBackColor, ForeColor = PForeColor, Bold = PBold, Italic = PItalic,
    FontName = PFontName, [Size] = PSize, Strikethru = PStrikethru, Underscore = PUnderscore
WHERE name = Pname;
