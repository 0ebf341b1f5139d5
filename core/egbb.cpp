/*
 * Binds an endgame bitbase library at run time and forwards probes to it. Loading finds two entry
 * points by name, hands the library its directory and records the interface form; probing uses
 * that form to pick the matching signature. After a failed load or a release, probes answer
 * egbb_not_found.
 */
#include "core/egbb.h"

#include "platform/library.h"
#include "platform/output.h"

namespace vesk::core {

namespace {

struct interface_names {
  const char* load_entry;
  const char* probe_entry;
  const char* not_loaded_text;
};

interface_names names_of(egbb_interface form) {
  if (form == egbb_interface::two_pieces) return {"load_egbb", "probe_egbb", "egbb not loaded\n"};
  return {"load_egbb_5men", "probe_egbb_5men", "EgbbProbe not Loaded!\n"};
}

}  // namespace

bool egbb_binding::load(const std::string& directory, egbb_interface how, int cache_bytes) {
  const interface_names names = names_of(how);
  // The file name is appended as is, so directory must end in a separator: "egbb/" gives
  // "egbb/egbbdll.dll".
  const std::string name = directory + "egbbdll.dll";
  // Runs before the new lookup, so a failed load also loses the earlier library.
  release();
  void* lib = platform::load_library(platform::native_path(name));
  void* load_entry = platform::find_symbol(lib, names.load_entry);
  void* probe = platform::find_symbol(lib, names.probe_entry);
  if (lib == nullptr || load_entry == nullptr || probe == nullptr) {
    platform::free_library(lib);
    platform::write_out(names.not_loaded_text);
    return false;
  }
  library = lib;
  form = how;
  probe_entry = probe;
  // The library may keep or change the text: hand it a copy of its own.
  const std::string native_directory = platform::native_path(directory);
  directory_text.assign(native_directory.begin(), native_directory.end());
  directory_text.push_back('\0');
  if (how == egbb_interface::two_pieces) {
    reinterpret_cast<load_egbb_fn>(load_entry)(directory_text.data());
    platform::write_out("egbb loaded\n");
  } else {
    reinterpret_cast<load_egbb_5men_fn>(load_entry)(directory_text.data(), cache_bytes, 1);
  }
  return true;
}

int egbb_binding::probe(const egbb_men& m) const {
  if (probe_entry == nullptr) return egbb_not_found;
  // The two-piece signature has no place for a third man, so m.code[2] and m.square[2] are not
  // passed.
  if (form == egbb_interface::two_pieces)
    return reinterpret_cast<probe_egbb_fn>(probe_entry)(m.side, m.white_king, m.black_king,
                                                         m.code[0], m.square[0], m.code[1],
                                                         m.square[1]);
  return reinterpret_cast<probe_egbb_5men_fn>(probe_entry)(
      m.side, m.white_king, m.black_king, m.code[0], m.square[0], m.code[1], m.square[1],
      m.code[2], m.square[2]);
}

// Clears probe_entry along with the handle because it points into the freed library; form and
// directory_text stay until the next successful load.
void egbb_binding::release() {
  platform::free_library(library);
  library = nullptr;
  probe_entry = nullptr;
}

}  // namespace vesk::core
