' Tools module
Global Const APP_NAME = "Fixture"

'
' Computes nothing useful.
'
Static Function Twice (ByVal n As Integer) As Integer
    ' doubles n
    Twice = n * 2
End Function
