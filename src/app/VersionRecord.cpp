// The program's version record: product name and file/product version, kept
// in a section of its own so that tools can read it from the file.
extern const char kVersionRecord[];
[[gnu::used, gnu::section(".glowen_version")]] const char kVersionRecord[] =
    "ProductName=glowenSnake\nFileVersion=" GLOWEN_VERSION "\nProductVersion=" GLOWEN_VERSION "\n";
