% PrintWarden command file
%
% The commands of this file are added to the command menus, behind the
% built-in ones. A line that begins with "%" is a comment. Every other line
% adds one command:
%
%   MODE Label;payload
%
% MODE, in capitals and in the first column, names the menu:
%   KELM        ORV KELM Commands
%   HP          HP Commands
%   ORVGL       Plotter Commands
%   POSTSCRIPT  PostScript Commands
%   ANY         all four menus
% A command of the KELM, HP, ORVGL or POSTSCRIPT menu is refused while the
% printer is in another emulation mode; an ANY command works in every mode.
%
% One blank follows the mode word. The label starts right after it and runs
% up to the ";": 1 to 48 characters, blanks allowed. A label written in
% UTF-8 is shown with the nearest characters of the screen (accented
% letters, box lines; "?" where there is none); any other is read as code
% page 437 bytes. The bytes a row sends are never changed.
%
% The payload follows the ";" (blanks in front of it are skipped):
%   - Byte values in decimal, separated by commas, at most 50 of them:
%       27,38,108,49,79
%     ESC is 27. There is no hexadecimal and no quoted text. A value above
%     255 is sent modulo 256 (-1 sends 255). A zero byte is written as 0
%     with nothing behind it before the next comma. An empty value, as in
%     "27,,69" or a trailing comma, ends the list.
%   - Or the name of a file, sent to the printer unchanged when the command
%     is chosen, up to the first blank:
%       SETUP.PRN
%     A name without a folder before it (or with one that does not begin
%     with "/") is looked for beside this command file first, then in the
%     current folder. A payload that begins with a digit is always a list
%     of bytes.
% A line that does not follow these rules is ignored without a message.
%
% The exitserver password, which the mode switches and the PostScript jobs
% send, is the printer's factory password. A line
%   PASSWORD value
% (capitals, first column, one blank, then 1 to 5 characters without
% blanks, "%" or backslash; parentheses only around the whole value)
% sets another one; it is never shown on the screen. Example:
%PASSWORD 12345
%
% A file command for every menu (put SETUP.PRN beside this file first):
%ANY Print the setup page;SETUP.PRN

% ---- every mode
ANY Carriage Return and Line Feed;13,10

% ---- ORV KELM
KELM Two Copies;27,91,70,5,0,0,0,0,0,2
KELM Six Lines Per Inch;27,91,92,2,0,160,5,27,65,240,27,50
KELM Eight Lines Per Inch;27,91,92,2,0,160,5,27,65,180,27,50

% ---- HP
HP Landscape Orientation;27,38,108,49,79
HP Portrait Orientation;27,38,108,48,79
HP Duplex, Long-Edge Binding;27,38,108,49,83
HP Duplex, Short-Edge Binding;27,38,108,50,83
HP Simplex (One-Sided);27,38,108,48,83
HP Two Copies;27,38,108,50,88
HP 12 Characters Per Inch;27,40,115,49,50,72

% ---- Plotter
ORVGL Select Pen 1;83,80,49,59
ORVGL Pen Up and Move Home;80,85,48,44,48,59
ORVGL Rotate Plot 90 Degrees;82,79,57,48,59

% ---- PostScript
POSTSCRIPT End of Job (Ctrl-D);4
POSTSCRIPT Interrupt the Job (Ctrl-C);3
POSTSCRIPT Status Query (Ctrl-T);20
