#include "core/egbb.h"

#include "platform/library.h"
#include "platform/output.h"

namespace vesk::core {

bool egbb_binding::load(const std::string& directory, int cache_bytes) {
  const std::string name = directory + "egbbdll.dll";
  release();
  void* lib = platform::load_library(platform::native_path(name));
  void* load_entry = platform::find_symbol(lib, "load_egbb_5men");
  void* probe_entry = platform::find_symbol(lib, "probe_egbb_5men");
  if (lib == nullptr || load_entry == nullptr || probe_entry == nullptr) {
    platform::free_library(lib);
    platform::write_out("EgbbProbe not Loaded!\n");
    return false;
  }
  library = lib;
  probe = reinterpret_cast<probe_egbb_fn>(probe_entry);
  // The library may keep or change the text: hand it a copy of its own.
  const std::string native_directory = platform::native_path(directory);
  directory_text.assign(native_directory.begin(), native_directory.end());
  directory_text.push_back('\0');
  reinterpret_cast<load_egbb_fn>(load_entry)(directory_text.data(), cache_bytes, 1);
  return true;
}

void egbb_binding::release() {
  platform::free_library(library);
  library = nullptr;
  probe = nullptr;
}

}  // namespace vesk::core
