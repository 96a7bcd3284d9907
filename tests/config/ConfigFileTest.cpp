// glowens.cfg: acceptance, repair, the bytes left on disk, errors and locks.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "Config.h"
#include "TempDir.h"

namespace {

using configtest::Bytes;
using configtest::FactoryFileBytes;
using configtest::PutInt32;
using configtest::ReadBytes;
using configtest::TempDir;
using configtest::WriteBytes;

// Serialises a record with ConfigToFileBytes so that records and files can be compared byte for
// byte.
Bytes RecordBytes(const ConfigRecord& record) {
  const ConfigBytes bytes = ConfigToFileBytes(record);
  return Bytes(bytes.begin(), bytes.end());
}

// The factory record as LoadConfig returns it: magic and length are not set
// in memory.
Bytes FactoryRecordBytes() {
  Bytes b = FactoryFileBytes();
  std::fill(b.begin(), b.begin() + 12, 0);
  return b;
}

// A file another run might have left: strange bytes 0-7, its own table and
// settings, `size` bytes long (longer files are padded with 0x5A), with
// `length` in bytes 8-11.
Bytes PlayedFile(size_t size, int32_t length) {
  Bytes b = FactoryFileBytes();
  const uint8_t head[8] = {'x', 'y', 0x00, 0xFF, 'q', 0x01, 0xAB, 0xCD};
  std::copy(head, head + 8, b.begin());
  PutInt32(b, 8, length);
  const char* names[] = {"J\xF6rg", "Anna", "Bob"};
  for (int slot = 0; slot < 3; ++slot) {
    std::fill(b.begin() + 12 + 10 * slot, b.begin() + 22 + 10 * slot, 0x7E);  // junk behind the NUL
    std::memcpy(b.data() + 12 + 10 * slot, names[slot], std::strlen(names[slot]) + 1);
    PutInt32(b, 112 + 4 * slot, 5000 - slot);
  }
  // Offsets 152, 160, 164 and 168 are the speed, walls, screen-off and port-address fields, as the
  // load test below reads them back.
  PutInt32(b, 152, 42);
  PutInt32(b, 160, 1);
  PutInt32(b, 164, 1);
  PutInt32(b, 168, 632);
  // Shrinking drops the tail of the factory bytes; growing appends 0x5A, so a size of 200 leaves
  // 28 padding bytes.
  b.resize(size, 0x5A);
  return b;
}

// What a load of an accepted file gives: up to 172 of its bytes over the
// factory record.
Bytes Overlay(const Bytes& file) {
  Bytes b = FactoryRecordBytes();
  // A 50-byte file sets bytes 0-49 and leaves 50-171 from the factory; a 200-byte file contributes
  // only its first 172. Header and length are copied too, so an accepted record keeps the file's
  // own.
  std::copy(file.begin(), file.begin() + static_cast<long>(std::min<size_t>(file.size(), 172)), b.begin());
  return b;
}

TEST(ConfigFile, FirstRunWritesTheFactoryRecordIntoTheWorkingDirectory) {
  TempDir dir;
  const ConfigRecord record = LoadConfig();
  EXPECT_EQ(RecordBytes(record), FactoryRecordBytes());
  EXPECT_EQ(NameFromSlot(record.aszNames[9]), "Wendor");
  EXPECT_EQ(record.anScores[9], 900);
  EXPECT_EQ(record.nPortListSel, -1);
  EXPECT_EQ(record.nPortAddress, 888);
  EXPECT_EQ(ReadBytes(dir.File()), FactoryFileBytes());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"glowens.cfg"});
}

TEST(ConfigFile, AcceptsOrRepairsByTheLengthField) {
  struct Case {
    const char* what;
    Bytes file;
    bool accepted;
  };
  Bytes tenCharName = PlayedFile(172, 172);
  // All ten bytes of the first slot are letters with no NUL: acceptance does not look at the
  // names.
  std::memcpy(tenCharName.data() + 12, "ABCDEFGHIJ", 10);
  // From the cases: a file is taken when its length field equals its real size and otherwise
  // repaired; eleven bytes cannot even hold the field, and 0 or -1 never match.
  const Case cases[] = {
      {"empty", {}, false},
      {"172 with 172", PlayedFile(172, 172), true},
      {"172 with 171", PlayedFile(172, 171), false},
      {"172 with 0", PlayedFile(172, 0), false},
      {"172 with -1", PlayedFile(172, -1), false},
      {"200 with 200", PlayedFile(200, 200), true},
      {"200 with 172", PlayedFile(200, 172), false},
      {"50 with 50", PlayedFile(50, 50), true},
      {"12 with 12", PlayedFile(12, 12), true},
      {"11 bytes", Bytes(11, 11), false},
      {"name of 10 characters", tenCharName, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.File(), c.file);
    const ConfigRecord record = LoadConfig(dir.File());
    if (c.accepted) {
      EXPECT_EQ(RecordBytes(record), Overlay(c.file));
      EXPECT_EQ(ReadBytes(dir.File()), c.file) << "an accepted file is not changed";
    } else {
      EXPECT_EQ(RecordBytes(record), FactoryRecordBytes());
      // A refused file is not only ignored but rewritten with the factory bytes.
      EXPECT_EQ(ReadBytes(dir.File()), FactoryFileBytes());
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"glowens.cfg"});
  }
}

TEST(ConfigFile, LoadedNamesAndFieldsReadAsTheyWereStored) {
  TempDir dir;
  Bytes file = PlayedFile(172, 172);
  std::memcpy(file.data() + 22, "ABCDEFGHIJ", 10);  // slot 2 without a NUL
  WriteBytes(dir.File(), file);
  const ConfigRecord record = LoadConfig();
  // The name ends at its NUL; the 0x7E bytes behind it are not read.
  EXPECT_EQ(NameFromSlot(record.aszNames[0]), "J\xF6rg");
  // Ten bytes without a NUL give only their first nine as the name.
  EXPECT_EQ(NameFromSlot(record.aszNames[1]), "ABCDEFGHI");
  EXPECT_EQ(record.anScores[2], 4998);
  EXPECT_EQ(record.nSpeed, 42);
  EXPECT_EQ(record.bWalls, 1);
  EXPECT_EQ(record.bScreenOff, 1);
  EXPECT_EQ(record.nPortAddress, 632);
}

TEST(ConfigFile, SaveSetsMagicAndLengthAndKeepsTheReservedBytes) {
  TempDir dir;
  WriteBytes(dir.File(), PlayedFile(200, 200));
  ConfigRecord record = LoadConfig();
  record.nSpeed = 7;
  SaveConfig(record);

  // The 200-byte file is saved back as 172 bytes: its 28 padding bytes are gone and the length
  // field reads 172.
  Bytes expected = PlayedFile(172, 172);
  const uint8_t head[6] = {'G', 'W', 'C', 'F', 'G', 0};
  std::copy(head, head + 6, expected.begin());  // bytes 6-7 stay AB CD
  PutInt32(expected, 152, 7);
  EXPECT_EQ(ReadBytes(dir.File()), expected);
  EXPECT_EQ(RecordBytes(LoadConfig()), expected);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"glowens.cfg"});
}

TEST(ConfigFile, ReadOnlyFileIsNeitherUsedNorChanged) {
  TempDir dir;
  const Bytes file = PlayedFile(172, 172);
  WriteBytes(dir.File(), file);
  ASSERT_EQ(::chmod(dir.File().c_str(), 0444), 0);

  // A read-only file is passed over: the load neither overlays it nor repairs it.
  EXPECT_EQ(RecordBytes(LoadConfig()), FactoryRecordBytes());
  SaveConfig(FactoryConfig());
  EXPECT_EQ(ReadBytes(dir.File()), file);
  struct stat st;
  ASSERT_EQ(::stat(dir.File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"glowens.cfg"});
}

TEST(ConfigFile, SaveKeepsPermissionsAndSymbolicLinks) {
  TempDir dir;
  WriteBytes(dir.Path() / "real.cfg", PlayedFile(172, 172));
  ASSERT_EQ(::chmod((dir.Path() / "real.cfg").c_str(), 0640), 0);
  // The link's relative target resolves inside dir, so the save has to write through the link into
  // real.cfg.
  std::filesystem::create_symlink("real.cfg", dir.File());

  SaveConfig(FactoryConfig());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File()));
  EXPECT_EQ(ReadBytes(dir.Path() / "real.cfg"), FactoryFileBytes());
  struct stat st;
  ASSERT_EQ(::stat((dir.Path() / "real.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ConfigFile, NewFileGetsTheUsualPermissions) {
  TempDir dir;
  // A fixed umask of 022 makes the expected 0644 independent of the runner; the old mask is
  // restored right after the save.
  const mode_t previous = ::umask(022);
  SaveConfig(FactoryConfig());
  ::umask(previous);
  struct stat st;
  ASSERT_EQ(::stat(dir.File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(ConfigFile, LoadClearsAwayOnlyTheTemporaryFilesOfKilledSaves) {
  TempDir dir;
  WriteBytes(dir.File(), PlayedFile(172, 172));
  // Only .glowens.cfg.<digits>.tmp counts as a killed save: 123 is cleared, while 12a, the name
  // without a number and notes.tmp stay.
  for (const char* name : {".glowens.cfg.123.tmp", ".glowens.cfg.12a.tmp", ".glowens.cfg.tmp", "notes.tmp"}) {
    WriteBytes(dir.Path() / name, {1, 2, 3});
  }
  LoadConfig();
  std::vector<std::string> entries = dir.Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{".glowens.cfg.12a.tmp", ".glowens.cfg.tmp", "glowens.cfg", "notes.tmp"}));
}

TEST(ConfigFile, MissingFolderIsPassedOverSilently) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "gone" / "glowens.cfg";
  // A path in a folder that does not exist loads as the factory record and raises nothing; the
  // save likewise creates neither folder nor file.
  EXPECT_EQ(RecordBytes(LoadConfig(file)), FactoryRecordBytes());
  SaveConfig(FactoryConfig(), file);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Runs fn in a child process as a user other than root (root may create files
// anywhere); returns the child's exit status, or -1 when no such user exists.
template <typename Fn>
int RunUnprivileged(Fn fn) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The group is dropped before the user, since after setuid the process could no longer change
    // it; 99 marks a failed drop.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(fn() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 99 ? WEXITSTATUS(status) : -1;
}

TEST(ConfigFile, WritableFileInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
  TempDir dir;
  const std::filesystem::path folder = dir.Path() / "fixed";
  std::filesystem::create_directory(folder);
  const std::filesystem::path file = folder / "glowens.cfg";
  WriteBytes(file, PlayedFile(172, 0));
  // As root, the test folder is opened to others and the file handed to user 65534, so that the
  // child can reach and rewrite it.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

  const int status = RunUnprivileged([&] {
    try {
      // Seven bytes compare the six letters and the terminating NUL of the factory's first name,
      // showing that the file with length 0 was repaired.
      if (std::memcmp(LoadConfig(file).aszNames[0], "Wendor", 7) != 0) return false;  // repaired
      // A FileError here would make the child return false; the save must pass over the file it
      // cannot create without raising.
      SaveConfig(FactoryConfig(), folder / "new.cfg");  // cannot be created: passed over
      return true;
    } catch (const FileError&) {
      return false;
    }
  });
  if (status < 0) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(file), FactoryFileBytes());
  // The folder still holds only glowens.cfg: the repair went into the file itself, and new.cfg was
  // not made.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  ::chmod(folder.c_str(), 0755);
}

// ---- errors after the file was opened

int g_nStored = 0;  // bytes the injected write claims to have stored
int g_nErrno = 0;   // or the error it fails with

// Has the signature of write(2): with g_nErrno set it fails with that errno, otherwise it stores
// at most g_nStored bytes and returns that count, a short write.
ssize_t InjectedWrite(int fd, const void* data, size_t size) {
  if (g_nErrno != 0) {
    errno = g_nErrno;
    return -1;
  }
  // Store what is claimed, so that a torn file would be visible on disk.
  return ::write(fd, data, std::min<size_t>(size, static_cast<size_t>(g_nStored)));
}

class ConfigFileErrors : public ::testing::Test {
 protected:
  // Resets the writer even when an assertion ends a test early, so the tests after it are not left
  // with the injected one.
  void TearDown() override { config_detail::SetWriteFunctionForTesting(nullptr); }
};

TEST_F(ConfigFileErrors, FailedWritesRaiseWithTheFullPathAndLeaveTheOldFile) {
  struct Case {
    int stored, error;
    FileErrorCause cause;
    const char* before;
    const char* after;
  };
  // Storing 171 of 172 bytes, or none, counts as a full disk just like ENOSPC; EIO maps to the
  // hardware cause and EINVAL to the generic one.
  const Case cases[] = {
      {171, 0, FileErrorCause::DiskFull, "Disk full while accessing ", "."},
      {0, 0, FileErrorCause::DiskFull, "Disk full while accessing ", "."},
      {0, ENOSPC, FileErrorCause::DiskFull, "Disk full while accessing ", "."},
      {0, EIO, FileErrorCause::HardIO, "A hardware I/O error was reported while accessing ", "."},
      {0, EINVAL, FileErrorCause::Generic, "An unexpected error occurred while accessing ", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + std::to_string(c.stored) + " " + std::to_string(c.error));
    TempDir dir;
    const Bytes old = PlayedFile(172, 172);
    WriteBytes(dir.File(), old);
    g_nStored = c.stored;
    g_nErrno = c.error;
    config_detail::SetWriteFunctionForTesting(InjectedWrite);
    // The message must carry the absolute, link-free path even though the save is given the
    // relative name.
    const std::string full = std::filesystem::canonical(dir.File()).string();
    try {
      SaveConfig(FactoryConfig());  // relative name, as the program calls it
      ADD_FAILURE() << "no error raised";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Cause(), c.cause);
      EXPECT_EQ(e.Path(), full);
      EXPECT_EQ(e.Message(), c.before + full + c.after);
      EXPECT_STREQ(e.what(), e.Message().c_str());
    }
    config_detail::SetWriteFunctionForTesting(nullptr);
    // Whatever part of the new bytes reached disk never replaces the old file, and no other entry
    // is left beside it.
    EXPECT_EQ(ReadBytes(dir.File()), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"glowens.cfg"});
  }
}

TEST_F(ConfigFileErrors, RepairThatCannotBeWrittenRaisesAndKeepsTheFile) {
  TempDir dir;
  const Bytes refused = PlayedFile(172, 171);
  WriteBytes(dir.File(), refused);
  // The refused file would be repaired, but only 100 of its 172 bytes get stored, so the repair
  // fails.
  g_nStored = 100;
  g_nErrno = 0;
  config_detail::SetWriteFunctionForTesting(InjectedWrite);
  EXPECT_THROW(LoadConfig(), FileError);
  config_detail::SetWriteFunctionForTesting(nullptr);
  EXPECT_EQ(ReadBytes(dir.File()), refused);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"glowens.cfg"});
}

TEST_F(ConfigFileErrors, ShortWriteOfANewFileRaisesAndLeavesNothing) {
  TempDir dir;
  g_nStored = 10;
  g_nErrno = 0;
  config_detail::SetWriteFunctionForTesting(InjectedWrite);
  EXPECT_THROW(SaveConfig(FactoryConfig()), FileError);
  config_detail::SetWriteFunctionForTesting(nullptr);
  EXPECT_TRUE(dir.Entries().empty());
}

// ---- another running copy

// A child process that holds glowens.cfg open and locked until told to stop.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& file) {
    int ready[2];
    // ready carries the lock outcome from child to parent; m_release carries the parent's signal
    // to exit.
    if (::pipe(ready) != 0 || ::pipe(m_release) != 0) throw std::runtime_error("pipe");
    m_pid = ::fork();
    if (m_pid == 0) {
      const int fd = ::open(file.c_str(), O_RDWR);
      // LOCK_NB makes a lock that is already taken report 'n' at once instead of blocking; the
      // descriptor stays open, and the lock with it, until _exit.
      const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
      (void)!::write(ready[1], &ok, 1);
      char c;
      (void)!::read(m_release[0], &c, 1);
      ::_exit(0);
    }
    char ok = 'n';
    (void)!::read(ready[0], &ok, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    m_locked = ok == 'y';
  }
  // Writing to m_release ends the child's read, so it exits and its lock goes with it; waitpid
  // reaps it before the pipe is closed.
  ~LockHolder() {
    (void)!::write(m_release[1], "x", 1);
    ::waitpid(m_pid, nullptr, 0);
    ::close(m_release[0]);
    ::close(m_release[1]);
  }
  bool Locked() const { return m_locked; }

 private:
  pid_t m_pid = -1;
  int m_release[2] = {-1, -1};
  bool m_locked = false;
};

TEST(ConfigFileLock, FileHeldByAnotherCopyIsNeitherUsedNorChanged) {
  TempDir dir;
  const Bytes played = PlayedFile(172, 172);
  const Bytes refused = PlayedFile(172, 0);
  // One accepted and one refused file: while the other process holds the lock, neither is loaded
  // nor repaired, and a save leaves it as it is.
  for (const Bytes* file : {&played, &refused}) {
    WriteBytes(dir.File(), *file);
    {
      LockHolder other(dir.File());
      ASSERT_TRUE(other.Locked());
      EXPECT_EQ(RecordBytes(LoadConfig()), FactoryRecordBytes());
      SaveConfig(FactoryConfig());
      EXPECT_EQ(ReadBytes(dir.File()), *file);
    }
    // Once the other copy has let go, the file is ours again.
    const ConfigRecord record = LoadConfig();
    if (file == &played) {
      // A 172-byte accepted file overlays the whole record, so record and file bytes match
      // exactly.
      EXPECT_EQ(RecordBytes(record), played);
      EXPECT_EQ(ReadBytes(dir.File()), played);
    } else {
      EXPECT_EQ(ReadBytes(dir.File()), FactoryFileBytes());
    }
  }
}

}  // namespace
