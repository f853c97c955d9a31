// A folder of its own for one test (with a Cyrillic name, so paths go through code page 1251),
// removed with everything in it at the end.
#pragma once

#include <string>

namespace zv {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Path() const { return path_; }  // code page 1251
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

bool WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);  // empty when it cannot be read
bool Exists(const std::string& path);
int FilesIn(const std::string& folder);

}  // namespace zv
