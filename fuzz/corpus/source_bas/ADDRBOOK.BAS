' ADDRBOOK.BAS - start-up, settings and small helpers used by all
' forms of the address book.
Option Explicit

Declare Function GetTickCount Lib "User" () As Long
Declare Function GetPrivateProfileString Lib "Kernel" Alias "GetPrivateProfileString" (ByVal lpAppName As String, ByVal lpKeyName As String, ByVal lpDefault As String, ByVal lpReturnedString As String, ByVal nSize As Integer, ByVal lpFileName As String) As Integer
Declare Function WritePrivateProfileString Lib "Kernel" (ByVal lpAppName As String, ByVal lpKeyName As String, ByVal lpString As String, ByVal lpFileName As String) As Integer
Declare Function GetFreeSpace Lib "Kernel" (ByVal wFlags As Integer) As Long
Declare Function GetDeviceCaps Lib "GDI" (ByVal hDC As Integer, ByVal nIndex As Integer) As Integer
Declare Sub MessageBeep Lib "User" (ByVal wType As Integer)
Declare Sub SetWindowPos Lib "User" (ByVal hWnd As Integer, ByVal hWndInsertAfter As Integer, ByVal X As Integer, ByVal Y As Integer, ByVal cx As Integer, ByVal cy As Integer, ByVal wFlags As Integer)

' GetDeviceCaps index and SetWindowPos arguments
Const LOGPIXELSX = 88
Const HWND_TOPMOST = -1, HWND_NOTOPMOST = -2
Const SWP_NOSIZE = &H1, SWP_NOMOVE = &H2, SWP_NOACTIVATE = &H10

Dim SortKeys() As String
Dim Shared StartTicks As Long
Dim LayoutGrid(1 To 10, 1 To 5) As Integer
Dim IniPath As String

Sub CenterForm (F As Form)
' Puts a dialog in the middle of the screen.
    F.Move (Screen.Width - F.Width) \ 2, (Screen.Height - F.Height) \ 2
End Sub

Function Confirm (ByVal Msg As String) As Integer
    Confirm = (MsgBox(Msg, MB_YESNO + MB_ICONQUESTION, APP_NAME) = IDYES)
End Function

Function CountVisible () As Integer
' Number of cards that are not marked as deleted.
    Dim i As Integer, n As Integer
    For i = 1 To CardCount
        If (Cards(i).Flags And CARD_DELETED) = 0 Then n = n + 1
    Next i
    CountVisible = n
End Function

' ------------------------------------------------------------
' DumpCards - lists every card in the debug window.  Was used
' while the file format changed; kept for the next time.
' ------------------------------------------------------------

Sub DumpCards ()
    Dim i As Integer
    For i = 1 To CardCount
        Debug.Print Pad$(Str$(i), 5); Pad$(Cards(i).FullName, 30); Cards(i).City
    Next i
End Sub

Function ElapsedSeconds () As Single
    ElapsedSeconds = (GetTickCount() - StartTicks) / 1000
End Function

Function FindCard (ByVal Key As String, ByVal StartAt As Integer) As Integer
' Returns the first card from StartAt on whose name contains Key,
' letter case ignored, or 0 when there is none.
    Dim CurrentCard As Integer
    Key = UCase$(Key)
    CurrentCard = StartAt
    Do While CurrentCard <= CardCount
        If (Cards(CurrentCard).Flags And CARD_DELETED) = 0 Then
            If InStr(UCase$(Cards(CurrentCard).FullName), Key) > 0 Then Exit Do
        End If
        CurrentCard = CurrentCard + 1
    Loop
    If CurrentCard > CardCount Then FindCard = 0 Else FindCard = CurrentCard
End Function

Sub InitLayout ()
' Fills the table of field positions used by the card windows:
' one row per field; columns left, top, width, height, tab index.
    Dim r As Integer
    For r = 1 To 10
        LayoutGrid(r, 1) = 1200
        LayoutGrid(r, 2) = 120 + (r - 1) * 420
        LayoutGrid(r, 3) = 3600
        LayoutGrid(r, 4) = 315
        LayoutGrid(r, 5) = r - 1
    Next r
End Sub

Function LayoutValue (ByVal Row As Integer, ByVal Col As Integer) As Integer
    If Row < 1 Or Row > 10 Or Col < 1 Or Col > 5 Then
        LayoutValue = 0
    Else
        LayoutValue = LayoutGrid(Row, Col)
    End If
End Function

Sub LoadSettings ()
    IniPath = App.Path
    If Right$(IniPath, 1) <> "\" Then IniPath = IniPath + "\"
    IniPath = IniPath + INI_FILE
    DataFile = ReadIni("Files", "DataFile", "")
    SortOrder = Val(ReadIni("Options", "SortOrder", Str$(SORT_BY_NAME)))
    ConfirmDelete = Val(ReadIni("Options", "ConfirmDelete", "-1"))
End Sub

Sub Main ()
' Start-up: note the time and show the frame window, which reads
' the settings when it loads.
    StartTicks = GetTickCount()
    frmMain.Show
End Sub

Sub MakeTopmost (ByVal hWnd As Integer, ByVal OnTop As Integer)
    Dim After As Integer
    If OnTop Then After = HWND_TOPMOST Else After = HWND_NOTOPMOST
    SetWindowPos hWnd, After, 0, 0, 0, 0, SWP_NOMOVE Or SWP_NOSIZE
End Sub

Function Pad$ (ByVal S As String, ByVal Size As Integer)
' Left-aligns S in a field of Size characters.
    If Len(S) >= Size Then
        Pad$ = Left$(S, Size)
    Else
        Pad$ = S + Space$(Size - Len(S))
    End If
End Function

Sub QuickSortNames (lo As Integer, hi As Integer)
' Sorts SortKeys(lo..hi).  SortCards used it until it learnt to
' sort by city.
    Dim i As Integer, j As Integer, Pivot As String, T As String
    If lo >= hi Then Exit Sub
    Pivot = SortKeys((lo + hi) \ 2)
    i = lo
    j = hi
    Do
        While SortKeys(i) < Pivot
            i = i + 1
        Wend
        While SortKeys(j) > Pivot
            j = j - 1
        Wend
        If i <= j Then
            T = SortKeys(i)
            SortKeys(i) = SortKeys(j)
            SortKeys(j) = T
            i = i + 1
            j = j - 1
        End If
    Loop Until i > j
    QuickSortNames lo, j
    QuickSortNames i, hi
End Sub

Function ReadIni (ByVal Section As String, ByVal KeyName As String, ByVal DefValue As String) As String
    Dim Buffer As String, n As Integer
    Buffer = String$(255, 0)
    n = GetPrivateProfileString(Section, KeyName, DefValue, Buffer, Len(Buffer), IniPath)
    ReadIni = Left$(Buffer, n)
End Function

Sub SaveSettings ()
    WriteIni "Files", "DataFile", DataFile
    WriteIni "Options", "SortOrder", Str$(SortOrder)
    WriteIni "Options", "ConfirmDelete", Str$(ConfirmDelete)
End Sub

Function ScreenDpi (ByVal hDC As Integer) As Integer
' Horizontal resolution of the device, in dots per inch.
    ScreenDpi = GetDeviceCaps(hDC, LOGPIXELSX)
End Function

' Sorts the cards in place by the current sort order.  The key of
' each card is built first so that the compare loop stays simple.

Sub SortCards ()
    Dim i As Integer, Swapped As Integer, T As CardRec, K As String
    If CardCount < 2 Then Exit Sub
    ReDim SortKeys(1 To CardCount)
    For i = 1 To CardCount
        Select Case SortOrder
        Case SORT_BY_CITY
            SortKeys(i) = UCase$(Cards(i).City) + UCase$(Cards(i).FullName)
        Case Else
            SortKeys(i) = UCase$(Cards(i).FullName)
        End Select
    Next i
    Do
        Swapped = False
        For i = 1 To CardCount - 1
            If SortKeys(i) > SortKeys(i + 1) Then
                K = SortKeys(i): SortKeys(i) = SortKeys(i + 1): SortKeys(i + 1) = K
                T = Cards(i): Cards(i) = Cards(i + 1): Cards(i + 1) = T
                Swapped = True
            End If
        Next i
    Loop While Swapped
    Dirty = True
End Sub

Sub Warn (ByVal Msg As String)
    MessageBeep MB_ICONEXCLAMATION
    MsgBox Msg, MB_ICONEXCLAMATION, APP_NAME
End Sub

Sub WriteIni (ByVal Section As String, ByVal KeyName As String, ByVal NewValue As String)
    Dim Result As Integer
    Result = WritePrivateProfileString(Section, KeyName, NewValue, IniPath)
End Sub
