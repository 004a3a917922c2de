#pragma once
// The numbers of the texts the program shows by number: the message table
// (3000..3100) and this program's own texts beyond it. A language file
// translates a text under its number, so the numbers never change.
#include <cstddef>
#include <iterator>
#include <string_view>

namespace mv {

// X(name, number) for every text, in number order. Numbers of the message
// table that the program shows nowhere have no entry.
#define MV_TEXTS(X)                                                                 \
    X(NothingToSave, 3008)                                                          \
    X(AreYouSure, 3009)                                                             \
    X(MenuNotEmpty, 3011)                                                           \
    /* The error box of a Totalcmd.inc that cannot be read. */                      \
    X(ErrorInFile, 3015)                                                            \
    X(LineLabel, 3016)                                                              \
    X(SaveChangesTo, 3020)                                                          \
    /* A recent file that is gone: both, around its path. */                        \
    X(CannotFindFile, 3021)                                                         \
    X(VerifyPathAndName, 3022)                                                      \
    X(SavingMenu, 3026)                                                             \
    X(ReadingMenu, 3027)                                                            \
    /* Sample items of the options page's preview. */                               \
    X(PreviewTcIcon, 3030)                                                          \
    X(PreviewMenu, 3031)                                                            \
    X(PreviewCurrentMenu, 3032)                                                     \
    X(PreviewSeparator, 3035)                                                       \
    X(PictureTooBig, 3039)                                                          \
    X(InvalidIcon, 3040)                                                            \
    X(EnterInstallFolder, 3045)                                                     \
    X(WincmdIniNotFound, 3046)                                                      \
    X(TotalcmdIncNotFound, 3047)                                                    \
    X(LanguageFileNotFound, 3048)                                                   \
    X(Remember, 3049)                                                               \
    X(ExportChanges, 3050)                                                          \
    X(SaveBeforeExport, 3051)                                                       \
    X(SaveNow, 3052)                                                                \
    /* Pairs by program mode: the directory menu's text + 1 is the start menu's. */ \
    X(DirectoryMenuFull, 3053)                                                      \
    X(StartMenuFull, 3054)                                                          \
    X(FolderNotFound, 3055)                                                         \
    X(FileNotFound, 3056)                                                           \
    /* A command or shortcut already in the menu: the question around the item. */  \
    X(AlreadyIn, 3057)                                                              \
    X(AddAgain, 3058)                                                               \
    X(ShortcutTaken, 3059)                                                          \
    X(AssignTo, 3060)                                                               \
    X(NoDirectoryMenu, 3061)                                                        \
    X(NoStartMenu, 3062)                                                            \
    X(IconsOnRestart, 3063)                                                         \
    X(PreviewInternalCommand, 3064)                                                 \
    X(PreviewExternalCommand, 3065)                                                 \
    X(PreviewFolderLink, 3066)                                                      \
    X(NoShortcut, 3067)                                                             \
    /* The window states in the order of their values. */                           \
    X(RunNormal, 3068)                                                              \
    X(RunMinimized, 3069)                                                           \
    X(RunMaximized, 3070)                                                           \
    X(StartMenu, 3071)                                                              \
    X(DirectoryMenu, 3072)                                                          \
    /* This program's own texts. */                                                 \
    X(MenuTooDeep, 3201)                                                            \
    X(RedirectLoop, 3202)                                                           \
    X(BackupFailed, 3203)                                                           \
    X(SaveWithoutBackup, 3204)                                                      \
    X(CreateMissingFile, 3205)                                                      \
    X(RestoreBackup, 3206)                                                          \
    X(NoBackups, 3207)                                                              \
    /* Columns of the backup list. */                                               \
    X(BackupDate, 3208)                                                             \
    X(BackupSize, 3209)                                                             \
    X(BackupItems, 3210)                                                            \
    X(SettingsNotSaved, 3211)                                                       \
    X(NoCommandList, 3212)                                                          \
    X(Browse, 3213)                                                                 \
    /* The window title's marks: an example menu, a menu in another file. */        \
    X(Example, 3214)                                                                \
    X(MenuIn, 3215)                                                                 \
    /* Why an edit is refused (CheckEdit). */                                       \
    X(CaptionEmpty, 3216)                                                           \
    X(SubmenuCaptionDash, 3217)                                                     \
    X(CommandCaptionDash, 3218)                                                     \
    X(ReservedCaption, 3219)                                                        \
    X(TextTooLong, 3220)                                                            \
    X(TextNotOneLine, 3221)                                                         \
    X(NestedTooDeep, 3222)                                                          \
    /* What a section holds beyond the menu read from it, which a save removes. */  \
    X(NotPartOfMenu, 3223)                                                          \
    X(LinesAfterGap, 3224)                                                          \
    X(OtherKeys, 3225)                                                              \
    X(FurtherSections, 3226)                                                        \
    X(LineBreaksInValues, 3227)                                                     \
    X(SaveWouldDiffer, 3228)                                                        \
    X(FileRemoved, 3229)                                                            \
    X(CreateWithMenuOnly, 3230)                                                     \
    /* The step of a target path typed or picked (Directory Menu). */               \
    X(ChangeTargetPath, 3231)                                                       \
    /* The question before a save over a file changed by another program. */        \
    X(ChangedSinceRead, 3232)                                                       \
    X(OverwriteWithMenu, 3233)                                                      \
    X(OverwriteYesMeans, 3234)                                                      \
    X(OverwriteNoMeans, 3235)                                                       \
    /* Why a file cannot be read or written: %1 the file, %2 the reason. */         \
    X(CannotWriteFile, 3236)                                                        \
    X(CannotReadFile, 3237)                                                         \
    X(ReasonReadOnly, 3238)                                                         \
    /* %1: the largest size in MB. */                                               \
    X(ReasonTooLarge, 3239)                                                         \
    X(ReasonUtf16BigEndian, 3240)                                                   \
    X(ReasonFolder, 3241)                                                           \
    X(ReasonNotAFile, 3242)                                                         \
    X(NoBackupFolder, 3243)                                                         \
    /* %1 the folder, %2 the reason. */                                             \
    X(CannotCreateBackupFolder, 3244)                                               \
    /* %1 the file, %2 the section, %3 the file the section sends the menu to. */   \
    X(SectionRedirected, 3245)                                                      \
    /* %1 the file, %2 the reason. */                                               \
    X(CannotChangeAttributes, 3246)                                                 \
    /* The title of the icon picker, before the item's name. */                     \
    X(SelectIconFor, 3247)                                                          \
    /* Kinds of file in the file dialogs' lists. */                                 \
    X(LanguageFiles, 3248)                                                          \
    X(AllFiles, 3249)                                                               \
    X(PictureFiles, 3250)                                                           \
    X(ProgramFiles, 3251)                                                           \
    X(NoWinePrefix, 3252)                                                           \
    /* The titles of the panel's program and folder pickers. */                     \
    X(PickProgram, 3253)                                                            \
    X(PickFolderForCommand, 3254)                                                   \
    /* View > Preview: its entry, its window's title, an empty menu in it. */       \
    X(MenuPreview, 3255)                                                            \
    X(MenuPreviewTitle, 3256)                                                       \
    X(MenuPreviewEmpty, 3257)                                                       \
    /* The broken-link report: View menu entry, dock title, columns. */             \
    X(MenuBrokenLinks, 3260)                                                        \
    X(BrokenLinksTitle, 3261)                                                       \
    X(ColumnCaption, 3262)                                                          \
    X(ColumnMenu, 3263)                                                             \
    X(ColumnTarget, 3264)                                                           \
    X(ColumnWhy, 3265)                                                              \
    /* Why a target is missing. */                                                  \
    X(BrokenNoCommand, 3266)                                                        \
    X(BrokenNoSuchFile, 3267)                                                       \
    X(BrokenNoSuchFolder, 3268)                                                     \
    X(BrokenDriveNotMapped, 3269)                                                   \
    X(BrokenNoWinePrefix, 3270)                                                     \
    /* The report's commands on its selected rows. */                               \
    X(BrowseForNewTarget, 3271)                                                     \
    X(DeleteBrokenItems, 3272)                                                      \
    X(ReplaceFolderPart, 3273)                                                      \
    X(NewFolderForTargets, 3274)                                                    \
    /* The open file changed on disk: the bar above the tree and the status bar. */ \
    X(ChangedByAnotherProgram, 3280)                                                \
    X(ReloadFromDisk, 3281)                                                         \
    X(KeepMine, 3282)                                                               \
    X(ReloadFromDiskTip, 3283)                                                      \
    X(KeepMineTip, 3284)                                                            \
    X(ReadAgainFromDisk, 3285)                                                      \
    /* Edit > Replace: its entry, dialog, list and undo step. */                    \
    X(EditReplace, 3300)                                                            \
    X(ReplaceTitle, 3301)                                                           \
    X(ReplaceFind, 3302)                                                            \
    X(ReplaceWith, 3303)                                                            \
    X(ReplaceInCaptions, 3304)                                                      \
    X(ReplaceInCommands, 3305)                                                      \
    X(ReplaceInParameters, 3306)                                                    \
    X(ReplaceInPaths, 3307)                                                         \
    X(ReplaceMatchCase, 3308)                                                       \
    X(ReplaceWholeNames, 3309)                                                      \
    X(ReplaceColumnItem, 3310)                                                      \
    X(ReplaceColumnField, 3311)                                                     \
    X(ReplaceColumnBefore, 3312)                                                    \
    X(ReplaceColumnAfter, 3313)                                                     \
    X(ReplaceButton, 3314)                                                          \
    X(ReplaceCancel, 3315)                                                          \
    X(ReplaceFieldCaption, 3316)                                                    \
    X(ReplaceFieldCommand, 3317)                                                    \
    X(ReplaceFieldParameters, 3318)                                                 \
    X(ReplaceFieldPath, 3319)                                                       \
    X(ReplaceCount, 3320)                                                           \
    X(ReplaceStep, 3321)                                                            \
    /* The broken-link report while statuses are still being looked up. */          \
    X(TargetsStillLookedUp, 3330)                                                   \
    /* Paste: nothing to paste; fields the Directory Menu does not keep. */         \
    X(ClipboardNoMenu, 3340)                                                        \
    X(PasteLeftOut, 3341)                                                           \
    X(PasteFieldParameters, 3342)                                                   \
    X(PasteFieldShortcut, 3343)                                                     \
    X(PasteFieldWindowState, 3344)                                                  \
    X(GroupItems, 3360)                                                             \
    X(EditMoveToNewSubmenu, 3361)                                                   \
    X(ItemsSelected, 3362)                                                          \
    X(EditCut, 3363)                                                                \
    X(EditCopy, 3364)                                                               \
    X(EditPaste, 3365)                                                              \
    /* What the open's notice names besides keys. */                                \
    X(OtherLinesInSection, 3366)                                                    \
    X(TextAfterHeader, 3367)                                                        \
    X(ValuesCutAtNul, 3368)                                                         \
    X(ValuesTooLong, 3369)                                                          \
    X(MarkerFields, 3370)                                                           \
    X(MenuFolderMissing, 3371)                                                      \
    X(CreateMenuFolder, 3372)                                                       \
    X(CannotCreateFolder, 3373)                                                     \
    X(PasteFieldStartPath, 3374)                                                    \
    X(PasteFieldTargetPath, 3375)                                                   \
    X(PasteLeftOutOfStartMenu, 3376)                                                \
    X(MoveNeedsOneMenu, 3377)                                                       \
    X(NotASettingsFile, 3378)                                                       \
    X(WriteIntoForeignFile, 3379)                                                   \
    /* The code page of 8-bit files: Options and the status bar. */                 \
    X(CodePageFrame, 3390)                                                          \
    X(CodePageAsSystem, 3391)                                                       \
    X(CodePageStatus, 3392)                                                         \
    X(CodePageStatusTip, 3393)                                                      \
    X(FontScriptLabel, 3394)                                                        \
    X(FontScriptDefault, 3395)

enum class TextId : int {
#define MV_TEXT_ENUMERATOR(name, number) name = number,
    MV_TEXTS(MV_TEXT_ENUMERATOR)
#undef MV_TEXT_ENUMERATOR
};

// The number a text is shown and translated by.
constexpr int textNumber(TextId id) {
    return static_cast<int>(id);
}

struct NamedTextId {
    TextId id;
    std::string_view name;
};

// Every text with its name in the source, in number order.
inline constexpr NamedTextId AllTextIds[] = {
#define MV_TEXT_NAMED(name, number) {TextId::name, #name},
    MV_TEXTS(MV_TEXT_NAMED)
#undef MV_TEXT_NAMED
};

constexpr bool textIdsAscending() {
    for (std::size_t i = 1; i < std::size(AllTextIds); ++i)
        if (textNumber(AllTextIds[i - 1].id) >= textNumber(AllTextIds[i].id)) return false;
    return true;
}
static_assert(textIdsAscending(), "texts must be listed by number, each number once");

// The name of a text in the source; empty for a number without entry.
constexpr std::string_view textName(TextId id) {
    for (const NamedTextId& t : AllTextIds)
        if (t.id == id) return t.name;
    return {};
}

}  // namespace mv
