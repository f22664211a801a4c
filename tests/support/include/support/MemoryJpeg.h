#pragma once

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace framara::testing {

// How EncodeMemoryJpeg stores a picture beyond its colour space: sampling factors above 0
// for the first and the second component instead of the library's choice for the colour
// space, progressive in the library's simple scan sequence, a restart interval in MCUs,
// arithmetic coding, optimised Huffman tables, and the JFIF APP0 the library writes by default.
struct MemoryJpegStorage {
  int LumaH = 0, LumaV = 0;
  int ChromaH = 0, ChromaV = 0;
  bool Progressive = false;
  int RestartInterval = 0;
  bool Arithmetic = false;
  bool Optimize = false;
  bool Jfif = false;
};

// A JPEG encoded in memory straight through libjpeg, independent of the code under test:
// `pixels` holds width x height pixels of `components` bytes in `inputSpace`, stored in
// `fileSpace`. No JFIF APP0 is written unless asked for; the library adds its Adobe APP14 to CMYK
// and YCCK files. The test data is well-formed, so the library's default error handling stays.
inline std::string EncodeMemoryJpeg(int width, int height, int components, J_COLOR_SPACE inputSpace,
                                    J_COLOR_SPACE fileSpace,
                                    const std::vector<std::uint8_t>& pixels, int quality = 95,
                                    const MemoryJpegStorage& storage = {}) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = inputSpace;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, fileSpace);
  jpeg_set_quality(&info, quality, TRUE);
  info.write_JFIF_header = storage.Jfif ? TRUE : FALSE;
  if (storage.LumaH > 0) {
    info.comp_info[0].h_samp_factor = storage.LumaH;
    info.comp_info[0].v_samp_factor = storage.LumaV;
  }
  if (storage.ChromaH > 0) {
    info.comp_info[1].h_samp_factor = storage.ChromaH;
    info.comp_info[1].v_samp_factor = storage.ChromaV;
  }
  if (storage.Progressive) jpeg_simple_progression(&info);
  info.restart_interval = static_cast<unsigned>(storage.RestartInterval);
  info.arith_code = storage.Arithmetic ? TRUE : FALSE;
  info.optimize_coding = storage.Optimize ? TRUE : FALSE;
  jpeg_start_compress(&info, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(pixels.data() + info.next_scanline * rowBytes);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

}  // namespace framara::testing
