// Our entry in a simulator's exe.xml: added and taken out by splicing the file, so that everything
// else in it stays byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "app/install/LaunchList.h"
#include "app/install/XmlDocument.h"

namespace lumeridan {

namespace {

constexpr const char* kProgram = "C:\\Program Files\\Lumeridan\\Lumeridan.exe";

// An exe.xml as a simulator writes it, with lines joined by lineEnd and the entries given.
std::string LaunchFile(const std::string& entries, const std::string& lineEnd = "\r\n",
                       const std::string& encoding = "Windows-1252") {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + lineEnd +
           "<SimBase.Document Type=\"Launch\" version=\"1,0\">" + lineEnd +
           "    <Descr>Launch</Descr>" + lineEnd + "    <Filename>EXE.xml</Filename>" + lineEnd +
           "    <Disabled>False</Disabled>" + lineEnd +
           "    <Launch.ManualLoad>False</Launch.ManualLoad>" + lineEnd + entries +
           "</SimBase.Document>" + lineEnd;
}

std::string Entry(const std::string& name, const std::string& path,
                  const std::string& lineEnd = "\r\n") {
    return "    <Launch.Addon>" + lineEnd + "        <Name>" + name + "</Name>" + lineEnd +
           "        <Disabled>False</Disabled>" + lineEnd +
           "        <ManualLoad>False</ManualLoad>" + lineEnd + "        <Path>" + path +
           "</Path>" + lineEnd + "    </Launch.Addon>" + lineEnd;
}

const std::string kOtherAddOn =
    "    <Launch.Addon>\r\n"
    "        <Disabled>False</Disabled>\r\n"
    "        <ManualLoad>False</ManualLoad>\r\n"
    "        <Name>Traffic Helper</Name>\r\n"
    "        <Path>D:\\Add-ons\\Traffic Helper\\helper.exe</Path>\r\n"
    "        <CommandLine>-auto &amp; -quiet</CommandLine>\r\n"
    "    </Launch.Addon>\r\n";

using Outcome = LaunchListEdit::Outcome;

TEST(LaunchList, AddingPutsOneEntryLastAndRemovingGivesTheFileBackByteForByte) {
    struct Case {
        const char* name;
        std::string before;
        std::string program;
        std::string after;  // what adding gives
        bool removingRestores = true;
    };
    const std::string unixOther =
        "  <Launch.Addon>\n    <Name>Other</Name>\n"
        "    <Path>C:\\Other\\other.exe</Path>\n  </Launch.Addon>\n";
    const Case cases[] = {
        {"no entries yet", LaunchFile(""), kProgram, LaunchFile(Entry("Lumeridan", kProgram))},
        {"another add-on's entry", LaunchFile(kOtherAddOn), kProgram,
         LaunchFile(kOtherAddOn + Entry("Lumeridan", kProgram))},
        {"Windows-1252 bytes and a path the code page holds",
         LaunchFile(Entry("Caf\xE9 Radio", "C:\\Caf\xE9\\radio.exe")),
         "C:\\Users\\Zo\xC3\xAB\\Lumeridan\\Lumeridan.exe",
         LaunchFile(Entry("Caf\xE9 Radio", "C:\\Caf\xE9\\radio.exe") +
                    Entry("Lumeridan", "C:\\Users\\Zo\xEB\\Lumeridan\\Lumeridan.exe"))},
        {"Windows-1252 and a character the code page lacks", LaunchFile(""),
         "C:\\Users\\\xD0\x96\\Lumeridan.exe",
         LaunchFile(Entry("Lumeridan", "C:\\Users\\&#1046;\\Lumeridan.exe"))},
        {"UTF-8 with LF line ends and two-space indents",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<SimBase.Document Type=\"Launch\" version=\"1,0\">\n" +
             unixOther + "</SimBase.Document>\n",
         "C:\\Users\\Zo\xC3\xAB\\A&B\\Lumeridan.exe",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<SimBase.Document Type=\"Launch\" version=\"1,0\">\n" +
             unixOther +
             "  <Launch.Addon>\n    <Name>Lumeridan</Name>\n    <Disabled>False</Disabled>\n"
             "    <ManualLoad>False</ManualLoad>\n"
             "    <Path>C:\\Users\\Zo\xC3\xAB\\A&amp;B\\Lumeridan.exe</Path>\n"
             "  </Launch.Addon>\n</SimBase.Document>\n"},
        {"an empty root element",
         "<?xml version=\"1.0\"?>\r\n<SimBase.Document Type=\"Launch\" version=\"1,0\" />\r\n",
         kProgram,
         "<?xml version=\"1.0\"?>\r\n<SimBase.Document Type=\"Launch\" version=\"1,0\">\r\n" +
             Entry("Lumeridan", kProgram) + "</SimBase.Document>\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchListEdit added = AddLaunchEntry(c.before, c.program);
        ASSERT_EQ(added.outcome, Outcome::Changed) << added.reason;
        EXPECT_EQ(added.text, c.after);
        const LaunchEntries entries = FindLaunchEntries(added.text);
        ASSERT_EQ(entries.programs.size(), 1u);
        EXPECT_EQ(entries.programs.front(), c.program);
        EXPECT_EQ(AddLaunchEntry(added.text, c.program).outcome, Outcome::Unchanged);
        const LaunchListEdit removed = RemoveLaunchEntry(added.text);
        ASSERT_EQ(removed.outcome, Outcome::Changed);
        if (c.removingRestores) {
            EXPECT_EQ(removed.text, c.before);
        }
        EXPECT_EQ(RemoveLaunchEntry(removed.text).outcome, Outcome::Unchanged);
        EXPECT_TRUE(FindLaunchEntries(removed.text).programs.empty());
    }
}

TEST(LaunchList, OursIsTheOnlyEntryTakenOutOrReplaced) {
    const std::string oldInstall = Entry("Lumeridan", "D:\\Old\\LUMERIDAN.EXE");
    // Another program that happens to share the name, and one that shares the file name.
    const std::string namesake = Entry("Lumeridan", "C:\\Tools\\lumeridan-helper.exe");
    const std::string sameFile = Entry("Someone else", "C:\\Elsewhere\\Lumeridan.exe");
    const std::string file = LaunchFile(namesake + oldInstall + kOtherAddOn + sameFile);

    const LaunchListEdit added = AddLaunchEntry(file, kProgram);
    ASSERT_EQ(added.outcome, Outcome::Changed);
    EXPECT_EQ(added.text,
              LaunchFile(namesake + kOtherAddOn + sameFile + Entry("Lumeridan", kProgram)));

    const LaunchListEdit removed = RemoveLaunchEntry(file);
    ASSERT_EQ(removed.outcome, Outcome::Changed);
    EXPECT_EQ(removed.text, LaunchFile(namesake + kOtherAddOn + sameFile));

    // The same program in other letters is already there.
    EXPECT_EQ(AddLaunchEntry(LaunchFile(Entry("Lumeridan",
                                              "c:\\program files\\lumeridan\\"
                                              "LUMERIDAN.exe")),
                             kProgram)
                  .outcome,
              Outcome::Unchanged);
}

TEST(LaunchList, EntriesSharingALineAreSplicedWithoutTouchingTheirNeighbours) {
    const std::string file =
        "<SimBase.Document><Launch.Addon><Name>A</Name><Path>a.exe</Path></Launch.Addon>"
        "<Launch.Addon><Name>Lumeridan</Name><Path>x\\Lumeridan.exe</Path></Launch.Addon>"
        "</SimBase.Document>";
    const LaunchListEdit removed = RemoveLaunchEntry(file);
    ASSERT_EQ(removed.outcome, Outcome::Changed);
    EXPECT_EQ(removed.text,
              "<SimBase.Document><Launch.Addon><Name>A</Name><Path>a.exe</Path></Launch.Addon>"
              "</SimBase.Document>");
    const LaunchListEdit added = AddLaunchEntry(removed.text, kProgram);
    ASSERT_EQ(added.outcome, Outcome::Changed);
    EXPECT_EQ(FindLaunchEntries(added.text).programs, std::vector<std::string>{kProgram});
}

TEST(LaunchList, AFileThatDoesNotParseIsRefusedWithTheReason) {
    struct Case {
        std::string file;
        const char* reason;
    };
    const Case cases[] = {
        {LaunchFile("    <Launch.Addon>\r\n        <Name>X</Path>\r\n    </Launch.Addon>\r\n"),
         "line 8: </Path> closes <Name>"},
        {LaunchFile("").substr(0, 97), "line 2: <SimBase.Document> is not closed"},
        {"", "line 1: there is no root element"},
        {"<SimBase.Document>&nbsp;</SimBase.Document>",
         "line 1: the reference &nbsp; is not known"},
        {"<SimBase.Document a='1' a='2'/>", "the attribute a is given twice"},
        {"<SimBase.Document/><Other/>", "text after the root element"},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><SimBase.Document/>",
         "the encoding UTF-16 is not read here"},
        {"\xFF\xFE<\0S\0", "UTF-16"},
        {"<Settings><Launch.Addon/></Settings>", "its root element is <Settings>"},
        {"<SimBase.Document><!-- a -- b --></SimBase.Document>", "\"--\" inside a comment"},
        {"<SimBase.Document>" + std::string(300 * 3, 'x'), "is not closed"},
        {[] {
             std::string deep = "<SimBase.Document>";
             for (int i = 0; i < 300; ++i) {
                 deep += "<a>";
             }
             return deep;
         }(),
         "elements are nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 60));
        for (const LaunchListEdit& edit :
             {AddLaunchEntry(c.file, kProgram), RemoveLaunchEntry(c.file)}) {
            EXPECT_EQ(edit.outcome, Outcome::Refused);
            EXPECT_NE(edit.reason.find(c.reason), std::string::npos) << edit.reason;
            EXPECT_TRUE(edit.text.empty());
        }
        EXPECT_NE(FindLaunchEntries(c.file).problem.find(c.reason), std::string::npos);
    }
}

TEST(LaunchList, ANewFileIsTheSimulatorsShapeWithOnlyOurEntry) {
    const std::string file = NewLaunchList(kProgram);
    EXPECT_EQ(file, LaunchFile(Entry("Lumeridan", kProgram)));
}

TEST(XmlDocument, ReadsTextThroughReferencesCdataAndTheDeclaredEncoding) {
    const XmlParse parse = ParseXml(
        "<?xml version='1.0' encoding='windows-1252'?>\n<!-- lists -->\n<?pi here?>\n"
        "<a x=\"1 &lt; 2\"><b>caf\xE9 &#x41;&#66;<![CDATA[<&>]]><!-- not text --></b><c/></a>\n");
    ASSERT_TRUE(parse.document) << parse.error;
    const XmlElement& root = parse.document->root;
    EXPECT_EQ(parse.document->encoding, TextEncoding::Windows1252);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.Child("b")->text, "caf\xC3\xA9 AB<&>");
    EXPECT_TRUE(root.Child("c")->SelfClosing());
    EXPECT_EQ(root.Child("missing"), nullptr);
}

}  // namespace

}  // namespace lumeridan
