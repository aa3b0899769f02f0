' GLOBAL.BAS - types, variables and constants shared by every form
' and module of the address book.
'
' Cards() holds the open book; CardCount is the number of cards in
' use, deleted ones included until the book is saved.
Option Explicit

Type CardRec
    FullName As String * 40
    Street As String * 40
    City As String * 30
    Phone As String * 20
    Flags As Integer
End Type

Global Cards() As CardRec
Global CardCount As Integer
Global CurrentCard As Integer
Global DataFile As String
Global Dirty As Integer
Global SortOrder As Integer
Global ConfirmDelete As Integer
Global gDebugMode As Integer
Global PrinterName As String, PrinterPort As String

Global Const APP_NAME = "Demo Address Book"
Global Const INI_FILE = "ADDRBOOK.INI"
Global Const MAX_CARDS = 500
Global Const MAX_UNDO = 10
Global Const SORT_BY_NAME = 1, SORT_BY_CITY = 2
Global Const CARD_DELETED = 1, CARD_FAVOURITE = 2, CARD_PRIVATE = 4

' Header line of exported files: quoted names, comma separated.
Global Const EXPORT_HEADER = """Name"", ""Street"", ""City"", ""Phone""", EXPORT_SEP = ","
