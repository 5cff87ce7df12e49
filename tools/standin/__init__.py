"""Stand-in resource generator: plain pictures, sheets, fonts, particle files and tones for the game."""
