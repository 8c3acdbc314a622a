#pragma once
// The document property numbers: data1 of a begin chunk of the property element (0x010000). The kit's public header
// and the document readers both use these; the chunk dump names 1 to 76.
#include <cstdint>

namespace filterkit {

enum PropertyNumber : std::uint32_t {
  kPropDocComment = 1,
  kPropKeyword = 2,
  kPropLastSavedBy = 3,
  kPropPrimaryAuthor = 4,
  kPropSubject = 5,
  kPropTitle = 6,
  kPropCategory = 16,
  kPropCountChars = 20,
  kPropCountPages = 21,
  kPropCountWords = 22,
  kPropCreationDate = 23,
  kPropLanguage = 32,
  kPropRevisionNumber = 48,
  kPropManager = 60,
  kPropCompany = 61,
  kPropLastSaveDate = 62,
  kPropPresentationFormat = 63,
  kPropCountLines = 65,
  kPropCountParas = 66,
  kPropCountSlides = 67,
  kPropCountSlidesHidden = 68,
  kPropCountNotes = 69,
  kPropCountMMClips = 70,
  kPropCountCharsWithSpaces = 71,
};

}  // namespace filterkit
