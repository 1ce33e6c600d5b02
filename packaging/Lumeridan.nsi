; The Windows installer:
;   makensis -DVERSION=1.2.3.4 -DARCH=win64|win32 -DFILES=dir -DOUTFILE=setup.exe
; FILES holds the installed tree's two lists, made by build.sh from the release build's install
; step: installed-files.nsh (File commands) and uninstalled-files.nsh (Delete and RMDir commands),
; so that the uninstaller removes every file the installer put there and nothing else.
;
; Per user (no administrator rights, %LOCALAPPDATA%\Programs\Lumeridan) unless run elevated: then
; for all users (Program Files); /CURRENTUSER asks for the per-user install even then. /S installs
; silently, /D=folder picks the folder (last on the line). The pilot's own files in
; %APPDATA%\Lumeridan are never touched.

Unicode true
!if ${ARCH} == win64
    Target amd64-unicode
!endif
; The packages' installers are small; a test's throw-away build may ask for a quicker one.
!ifndef COMPRESSOR
    !define COMPRESSOR "/SOLID lzma"
!endif
SetCompressor ${COMPRESSOR}
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT Lumeridan
!define PUBLISHER "The Lumeridan developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumeridan"
!define UNINSTALLER "Uninstall Lumeridan.exe"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; Chosen in .onInit when /D= gave none.
InstallDir ""
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion ${VERSION}
VIAddVersionKey /LANG=1033 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=1033 ProductVersion ${VERSION}
VIAddVersionKey /LANG=1033 FileVersion ${VERSION}
VIAddVersionKey /LANG=1033 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=1033 FileDescription "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 LegalCopyright "${PUBLISHER}"

!define MUI_ICON "${FILES}/Lumeridan.ico"
!define MUI_UNICON "${FILES}/Lumeridan.ico"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Lumeridan.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; The registry's SHCTX, the shortcuts' and the folders' constants follow this context.
!macro UseScope elevated
    ${If} ${elevated} == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
!macroend

; 1 when this process runs with administrator rights (elevated), 0 otherwise.
!macro IsElevated result
    UserInfo::GetAccountType
    Pop ${result}
    ${If} ${result} == "Admin"
        StrCpy ${result} 1
    ${Else}
        StrCpy ${result} 0
    ${EndIf}
!macroend

Function .onInit
    !if ${ARCH} == win64
        SetRegView 64
    !endif
    !insertmacro IsElevated $0
    ${GetParameters} $2
    ClearErrors
    ${GetOptions} $2 /CURRENTUSER $3
    ${IfNot} ${Errors}
        StrCpy $0 0
    ${EndIf}
    !insertmacro UseScope $0
    ${If} $INSTDIR == ""
        ; An installed version is replaced where it is.
        ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" InstallLocation
        ${If} $1 != ""
            StrCpy $INSTDIR $1
        ${ElseIf} $0 == 1
            !if ${ARCH} == win64
                StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
            !else
                StrCpy $INSTDIR "$PROGRAMFILES\${PRODUCT}"
            !endif
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
    ${EndIf}
FunctionEnd

; An older version's files go first, by its own uninstaller, so that none of them stays behind;
; it leaves the simulators' lists to the new version.
Function RemoveOlderVersion
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
        ExecWait '"$0\${UNINSTALLER}" /S /KEEPSIMULATORS _?=$0'
        Delete "$0\${UNINSTALLER}"
        RMDir "$0"
    ${EndIf}
FunctionEnd

Section "Lumeridan" SectionProgram
    SectionIn RO
    Call RemoveOlderVersion
    !include "${FILES}/installed-files.nsh"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Lumeridan.exe"
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\Lumeridan.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

Section "Start Lumeridan with my flight simulator" SectionSimulators
    ExecWait '"$INSTDIR\Lumeridan.exe" --start-with-simulators add'
SectionEnd

Function un.onInit
    !if ${ARCH} == win64
        SetRegView 64
    !endif
    ; All users when the machine's entry names this folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 == $INSTDIR
        !insertmacro UseScope 1
    ${Else}
        !insertmacro UseScope 0
    ${EndIf}
FunctionEnd

Section "Uninstall"
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 /KEEPSIMULATORS $1
    ${If} ${Errors}
        ExecWait '"$INSTDIR\Lumeridan.exe" --start-with-simulators remove'
    ${EndIf}
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !include "${FILES}/uninstalled-files.nsh"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
