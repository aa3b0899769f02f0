MAIN.FRM
PARENT.FRM
CHILD.FRM
TOOLS.BAS
C:\WINDOWS\SYSTEM\GRID.VBX
ProjWinSize=152,402,248,215
ProjWinShow=2
IconForm="frmMain"
Title="Form Fixture"
