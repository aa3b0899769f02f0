' FILEIO.BAS - reading and writing address book files.
'
' A book is a text file with one card per line: four quoted fields
' and the flags, separated by commas.

Const OLD_RECORD_LEN = 132

Dim LineNo As Long

Function AddCard () As Integer
' Appends an empty card and returns its index, or 0 when the book
' is full.
    If CardCount >= MAX_CARDS Then
        Warn "The address book is full."
        AddCard = 0
        Exit Function
    End If
    If CardCount = 0 Then ReDim Cards(1 To MAX_CARDS) As CardRec
    CardCount = CardCount + 1
    Dirty = True
    AddCard = CardCount
End Function

Sub DeleteCard (ByVal Index As Integer)
    If Index < 1 Or Index > CardCount Then Exit Sub
    Cards(Index).Flags = Cards(Index).Flags Or CARD_DELETED
    Dirty = True
End Sub

Sub ExportCsv (ByVal FileName As String)
' Writes the cards as a comma separated file with a header line,
' for use in a spreadsheet.
    Dim f As Integer, i As Integer, Count As Integer
    f = FreeFile
    Open FileName For Output As #f
    Print #f, EXPORT_HEADER
    For i = 1 To CardCount
        If (Cards(i).Flags And CARD_DELETED) = 0 Then
            Print #f, QuoteField(Cards(i).FullName); EXPORT_SEP; QuoteField(Cards(i).Street); EXPORT_SEP; QuoteField(Cards(i).City); EXPORT_SEP; QuoteField(Cards(i).Phone)
            Count = Count + 1
        End If
    Next i
    Close #f
    MsgBox Str$(Count) + " cards exported.", MB_ICONINFORMATION, APP_NAME
End Sub

' ImportOldFormat reads the fixed-length files of version 1.
' Nobody has such files any more; the menu entry was removed.

Sub ImportOldFormat (ByVal FileName As String)
    Dim f As Integer, Rec As String * OLD_RECORD_LEN, n As Long, i As Long
    f = FreeFile
    Open FileName For Random As #f Len = OLD_RECORD_LEN
    n = LOF(f) \ OLD_RECORD_LEN
    For i = 1 To n
        Get #f, i, Rec
        If AddCard() = 0 Then Exit For
        Cards(CardCount).FullName = Mid$(Rec, 1, 40)
        Cards(CardCount).Street = Mid$(Rec, 41, 40)
        Cards(CardCount).City = Mid$(Rec, 81, 30)
        Cards(CardCount).Phone = Mid$(Rec, 111, 20)
    Next i
    Close #f
End Sub

Function LoadCards (ByVal FileName As String) As Integer
' Reads a book into Cards().  Returns True when the whole file was
' read.
    Dim f As Integer, L As String, Card As CardRec
    On Error GoTo LoadError
    f = FreeFile
    Open FileName For Input As #f
    ReDim Cards(1 To MAX_CARDS) As CardRec
    CardCount = 0
    LineNo = 0
    While Not EOF(f)
        Line Input #f, L
        LineNo = LineNo + 1
        If Len(L) > 0 And CardCount < MAX_CARDS Then
            Card.FullName = NextField(L)
            Card.Street = NextField(L)
            Card.City = NextField(L)
            Card.Phone = NextField(L)
            Card.Flags = Val(NextField(L))
            CardCount = CardCount + 1
            Cards(CardCount) = Card
        End If
    Wend
    Close #f
    Dirty = False
    LoadCards = True
    Exit Function

LoadError:
    Warn "Cannot read " + FileName + " (line" + Str$(LineNo) + "): " + Error$
    Close #f
    LoadCards = False
    Exit Function
End Function

Function NextField (Text As String) As String
' Takes the first field off Text and returns it.  A field is either
' a quoted text, in which a doubled quote stands for one quote, or
' plain text up to the next comma.
    Dim p As Integer, Result As String, Ch As String
    Text = LTrim$(Text)
    If Left$(Text, 1) = """" Then
        p = 2
        Do While p <= Len(Text)
            Ch = Mid$(Text, p, 1)
            If Ch = """" Then
                If Mid$(Text, p + 1, 1) = """" Then
                    Result = Result + Ch
                    p = p + 1
                Else
                    Exit Do
                End If
            Else
                Result = Result + Ch
            End If
            p = p + 1
        Loop
        Text = Mid$(Text, p + 1)
        If Left$(Text, 1) = "," Then Text = Mid$(Text, 2)
    Else
        p = InStr(Text, ",")
        If p = 0 Then
            Result = Text
            Text = ""
        Else
            Result = Left$(Text, p - 1)
            Text = Mid$(Text, p + 1)
        End If
    End If
    NextField = RTrim$(Result)
End Function

Sub PutCard (ByVal Index As Integer, Card As CardRec)
    If Index < 1 Or Index > CardCount Then Exit Sub
    Cards(Index) = Card
    Dirty = True
End Sub

Function QuoteField (ByVal S As String) As String
' Puts S in quotes, doubling the quotes inside it.
    Dim p As Integer
    S = RTrim$(S)
    p = InStr(S, """")
    Do While p > 0
        S = Left$(S, p) + Mid$(S, p)
        p = InStr(p + 2, S, """")
    Loop
    QuoteField = """" + S + """"
End Function

Function SaveCards (ByVal FileName As String) As Integer
' Writes the book, leaving out deleted cards.  Returns True on
' success.
    Dim f As Integer, i As Integer
    On Error GoTo SaveError
    f = FreeFile
    Open FileName For Output As #f
    For i = 1 To CardCount
        If (Cards(i).Flags And CARD_DELETED) = 0 Then
            Print #f, QuoteField(Cards(i).FullName); ","; QuoteField(Cards(i).Street); ","; QuoteField(Cards(i).City); ","; QuoteField(Cards(i).Phone); ","; Format$(Cards(i).Flags)
        End If
    Next i
    Close #f
    Dirty = False
    SaveCards = True
    Exit Function

SaveError:
    Warn "Cannot write " + FileName + ": " + Error$
    Close #f
    SaveCards = False
    Exit Function
End Function
