#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "base/base64.hpp"
#include "platform/files.hpp"
#include "platform/signature.hpp"
#include "publisher/mirror_server.hpp"
#include "support/posix/publication.hpp"
#include "update/signed_file.hpp"

namespace {

using support::Holds;
// A signed publication, its key, and the public key as launchers are given it.
struct SignatureTest : testing::Test {
  SignatureTest() {
    pub.game.Put("Bin/KVN-DX8.exe", "client");
    pub.game.Put("RECURSOS/MAPAS1/1.map", "map");
    publicKey = pub.Keygen(key);
    EXPECT_EQ(pub.Release({"--key", key}), 0) << pub.err;
  }

  update::SignedFile Signed() const {
    const std::string text = pub.Get("Signed.txt");
    const auto split = update::SplitSigned(text);
    EXPECT_TRUE(split &&
                platform::IsSignedBy(base::FromBase64(publicKey).value(), split->body, split->signature));
    return update::ParseSignedBody(split->body).value();
  }
  int Check() { return pub.Run({"check", pub.Root(), "--public-key", publicKey}); }

  support::TestPublication pub;
  const std::string key = pub.folder / "key.pem";
  std::string publicKey;
};

TEST_F(SignatureTest, AKeyIsItsOwnersAloneAndNeverReplaced) {
  struct stat status {};
  ASSERT_EQ(stat(key.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_TRUE(platform::IsPublicKey(base::FromBase64(publicKey).value_or(""))) << publicKey;
  const std::string before = pub.folder.Get("key.pem");
  EXPECT_TRUE(before.starts_with("-----BEGIN PRIVATE KEY-----\n")) << before;
  EXPECT_EQ(pub.Run({"keygen", key}), 1);
  EXPECT_EQ(pub.err, "publisher: " + key + ": File exists\n");
  EXPECT_EQ(pub.folder.Get("key.pem"), before);
  for (const std::string& bad : {std::string("no key"), before.substr(0, 100), std::string()}) {
    pub.folder.Put("bad.pem", bad);
    EXPECT_EQ(pub.Run({"sign", pub.Root(), pub.folder / "bad.pem"}), 1);
    EXPECT_TRUE(Holds(pub.err, "bad.pem: no private key")) << pub.err;
  }
}

TEST_F(SignatureTest, VouchesForAllThatLaunchersFetchAndItsVersionRises) {
  const update::SignedFile first = Signed();
  std::vector<std::string> files;
  for (const auto& [name, file] : first.files) {
    files.push_back(name);
    EXPECT_EQ(file.size, pub.Get(name).size()) << name;
  }
  EXPECT_EQ(files, (std::vector<std::string>{"Kelvarin.zip", "NewAct2/Bin/KVN-DX8.exe.kvn",
                                             "NewAct2/Info.kvn", "OldAct/Mapas/Mapas1.zip"}));
  EXPECT_EQ(first.counts[1], 1);
  EXPECT_GE(first.expires - first.signedAt, 90 * 86400);
  EXPECT_LT(first.expires - first.signedAt, 91 * 86400);
  EXPECT_EQ(Check(), 0) << pub.out;
  EXPECT_FALSE(Holds(pub.out, "warning: ")) << pub.out;

  ASSERT_EQ(pub.Run({"sign", pub.Root(), key, "--expires", "2099-01-31", "--next-key", publicKey}), 0)
      << pub.err;
  const update::SignedFile second = Signed();
  EXPECT_GT(second.version, first.version);
  EXPECT_EQ(update::UtcText(second.expires), "2099-01-31T23:59:59Z");
  EXPECT_EQ(second.nextKey, publicKey);
  EXPECT_EQ(second.files, first.files);
  pub.game.Put("leame.txt", "new");
  EXPECT_EQ(pub.Release(), 1);
  EXPECT_TRUE(Holds(pub.err, "Signed.txt: it would no longer vouch")) << pub.err;
  ASSERT_EQ(pub.Release({"--key", key}), 0) << pub.err;
  EXPECT_GT(Signed().version, second.version);
  EXPECT_EQ(Signed().counts[6], 1);
  EXPECT_EQ(Check(), 0) << pub.out;
}

TEST_F(SignatureTest, WrongDaysAndKeysAreSaidAndAPastDayIsSigned) {
  const std::string before = pub.Get("Signed.txt");
  for (const std::string day : {"2027-02-29", "soon"}) {
    EXPECT_EQ(pub.Run({"sign", pub.Root(), key, "--expires", day}), 1) << day;
    EXPECT_TRUE(Holds(pub.err, "\"" + day + "\" is no day")) << pub.err;
  }
  EXPECT_EQ(pub.Run({"sign", pub.Root(), key, "--next-key", "Zg=="}), 1);
  EXPECT_TRUE(Holds(pub.err, "no public key")) << pub.err;
  EXPECT_EQ(pub.Get("Signed.txt"), before);
  EXPECT_EQ(pub.Run({"sign", pub.Root(), key, "--expires", "2020-01-01"}), 0);
  EXPECT_TRUE(Holds(pub.err, "it has expired already")) << pub.err;
  EXPECT_EQ(Check(), 1);
  EXPECT_TRUE(Holds(pub.out, "Signed.txt: it expired on 2020-01-01T23:59:59Z")) << pub.out;
  platform::RemoveFile(pub.Root() + "/NewAct2/Bin/KVN-DX8.exe.kvn");
  EXPECT_EQ(pub.Run({"sign", pub.Root(), key}), 1);
  EXPECT_TRUE(Holds(pub.err, "KVN-DX8.exe.kvn: it is missing")) << pub.err;
}

TEST_F(SignatureTest, CheckFindsWhatASignatureDoesNotVouchFor) {
  const auto altered = [&](std::size_t at) {
    std::string text = pub.Get("Signed.txt");
    text[at] ^= 1;
    return text;
  };
  const std::string good = pub.Get("Signed.txt");
  support::TestPublication other;
  other.game.Put("x", "another archive");
  ASSERT_EQ(other.Patch("Mapas"), 0);
  const struct {
    std::string file, bytes;  // no bytes: removed
    const char* told;
  } cases[] = {
      {"Signed.txt", "", "Signed.txt: it is missing, though launchers want it"},
      {"Signed.txt", altered(good.size() - 5), "Signed.txt: it is not signed with the key"},
      {"Signed.txt", "<html>", "Signed.txt: its first line is no signature"},
      {"OldAct/Mapas/Mapas1.zip", other.Get("OldAct/Mapas/Mapas1.zip"),
       "Mapas1.zip: it is not the file that Signed.txt vouches for"},
      {"OldAct/Update.ini", "[INIT] Init=0 Mapas=0 Graficos=0 Midis=0 Wavs=0 AU=0 Extras=0",
       "Update.ini: it names other numbers of patches than Signed.txt"},
  };
  for (const auto& [file, bytes, told] : cases) {
    const std::string old = pub.Get(file);
    if (bytes.empty()) platform::RemoveFile(pub.Root() + "/" + file);
    if (!bytes.empty()) pub.Put(file, bytes);
    EXPECT_EQ(Check(), 1) << told;
    EXPECT_TRUE(Holds(pub.out, told)) << told << "\n" << pub.out;
    pub.Put(file, old);
  }
  EXPECT_EQ(pub.Run({"check", pub.Root(), "--public-key", pub.Keygen(pub.folder / "other.pem")}), 1);
  EXPECT_TRUE(Holds(pub.out, "it is not signed with the key")) << pub.out;

  // A mirror, by the key that launchers are given; and one more patch makes the signature too old.
  std::ostringstream log;
  publisher::Console console{log, log};
  const publisher::MirrorServer server(publisher::Layout(pub.Root()), {.port = 0}, console);
  pub.folder.Put("Deployment.ini", "[MIRRORS]\r\n1=" + server.Url() +
                                       "update/kvn2011/\r\n[TRUST]\r\nPublicKey=" + publicKey + "\r\n");
  EXPECT_EQ(pub.Run({"check", pub.folder / "Deployment.ini"}), 0) << pub.out;
  ASSERT_EQ(pub.Patch("AU"), 0);
  EXPECT_TRUE(Holds(pub.err, "Signed.txt: it no longer vouches")) << pub.err;
  EXPECT_EQ(pub.Run({"check", pub.folder / "Deployment.ini"}), 1);
  EXPECT_TRUE(Holds(pub.out, "AU1.zip: Signed.txt does not vouch for it")) << pub.out;
}

}  // namespace
