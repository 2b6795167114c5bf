PARAMETERS Pname Text;
SELECT BackColor, ForeColor, Bold, Italic, Strikethru, Underscore, FontName, [Size]
FROM DisplayOptions
WHERE name = Pname;
