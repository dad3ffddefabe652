// The programs' versions, as their screens, their files and the marks they
// sign their messages with name them.
#pragma once

// The reader's: "Vemblo 1.60" on its banner, "vemba 1.60" for --version,
// "VEMBA 1.60" (and "VEMBA QWK 1.60") in what it packs and forwards.
constexpr char kReaderVersion[] = "1.60";
// The converter's: "VEMBQWK 0.10" on its console and in the summary and
// opening text it writes, "vembqwk 0.10" for --version.
constexpr char kConverterVersion[] = "0.10";
