// The small project the analysis-file target opens: a form with controls and a module with
// a Global, a Declare and procedures that call each other. Its sources sit at one fixed path
// with one fixed modification time, so an analysis file saved from it by make_anl_seed
// matches them in every fuzzing process; each process keeps its project and analysis file in
// a private directory below.
#pragma once

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"

namespace vexilo::fuzz {

// Short components: the project's paths are DOS names.
inline constexpr const char* kFixedProjectDir = "/tmp/vxfzanl";
inline constexpr time_t kFixedModified = 946684800;  // 2000-01-01 00:00:00 UTC

inline constexpr const char* kFixedForm = R"(VERSION 2.00
Begin Form frmMain
   Caption         =   "Main"
   ClientHeight    =   3000
   ClientWidth     =   4000
   Begin CommandButton cmdGo
      Caption         =   "Go"
      TabIndex        =   0
   End
   Begin TextBox txtName
      Text            =   ""
      TabIndex        =   1
   End
End
Option Explicit
' Clicks so far
Dim Clicks As Integer

Sub cmdGo_Click ()
    Clicks = Clicks + 1
    If Clicks > 1 Then
        ShowCount Clicks
    End If
    txtName.Text = AppTitle
End Sub

Sub Form_Load ()
    Clicks = 0
    AppTitle = "Fixed"
End Sub
)";

inline constexpr const char* kFixedModule = R"(' Shared state and helpers
Global AppTitle As String
Global Const MAX_COUNT = 10
Declare Function GetTickCount Lib "USER" () As Long
Declare Sub MessageBeep Lib "USER" (ByVal wType As Integer)

' Shows the count.
Sub ShowCount (ByVal n As Integer)
    Dim msg As String
    If n > MAX_COUNT Then MessageBeep 0
    msg = AppTitle & Str$(n)
    MsgBox msg
End Sub

Function Unused () As Long
    Unused = GetTickCount()
End Function
)";

// The project file lists the shared sources from its private directory one level down.
inline constexpr const char* kFixedMak = "..\\A.FRM\n..\\B.BAS\nTitle=\"Fixed\"\n";

// Writes one shared source through a file of this process renamed into place, its time set
// before, so a concurrent process never sees it half written or with another time.
inline void WriteSharedSource(const std::string& name, const std::string& text) {
  const std::string path = std::string(kFixedProjectDir) + "/" + name;
  const std::string temp = path + ".tmp" + std::to_string(getpid());
  WriteBytes(temp, Crlf(text));
  const struct timespec times[2] = {{kFixedModified, 0}, {kFixedModified, 0}};
  if (utimensat(AT_FDCWD, temp.c_str(), times, 0) != 0 ||
      std::rename(temp.c_str(), path.c_str()) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
}

// The fixed project in place; returns the path of its project file in dir.
inline std::string WriteFixedProject(const ScratchDir& dir) {
  WriteSharedSource("A.FRM", kFixedForm);
  WriteSharedSource("B.BAS", kFixedModule);
  const std::string mak = dir.Path("P.MAK");
  WriteBytes(mak, Crlf(kFixedMak));
  return mak;
}

}  // namespace vexilo::fuzz
