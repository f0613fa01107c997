#pragma once
// Decodes the game's pictures on worker threads while the renderer starts, so that loading
// them only uploads them. Nothing else changes: the loading steps keep their order, their
// trace lines and their failures, because a picture the prefetch did not decode is loaded the
// usual way when its step comes.
//
// Start reads the entries on the calling thread in one walk over the package (the package file
// is not shared with the workers); the workers only decode, the image libraries' messages going
// to the record's trace file. Finish waits for them; only then are the pictures read.

#include <pthread.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ResPacker.h"
#include "foundation/Types.h"

class CUtilsParameters;
struct SHARED_INFOS;

// A picture's setting: section, key and the file name used when the key is missing.
struct PICTURE_SETTING {
  const char* m_pszSection;
  const char* m_pszKey;
  const char* m_pszDefault;
};

// A decoded picture as a texture's upload takes it.
struct PREFETCHED_PICTURE {
  char m_szEntry[MAX_PATH_LENGTH];  // the package entry's full name
  uint16_t m_wWidth;
  uint16_t m_wHeight;
  uint8_t m_bBitsPerPixel;
  std::unique_ptr<uint8_t[]> m_pPixels;  // rows packed, bottom row first
};

class CPicturePrefetch {
 public:
  // Workers at most, besides the calling thread.
  static constexpr long MAX_WORKERS = 8;
  // The workers Start starts: one per other processor, at least one, at most MAX_WORKERS.
  // Inline, so that the bare start of the benchmarks shares it without the game.
  static long WorkerCount() {
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors <= 2) return 1;
    return processors - 1 < MAX_WORKERS ? processors - 1 : MAX_WORKERS;
  }

  CPicturePrefetch() = default;
  // Waits for the workers.
  ~CPicturePrefetch();

  CPicturePrefetch(const CPicturePrefetch&) = delete;
  CPicturePrefetch& operator=(const CPicturePrefetch&) = delete;

  // Reads the entry each setting's file name finds in the record's package, as far as the file
  // holds it, and starts decoding. Settings whose entry is missing, empty or cannot be read are
  // passed over.
  void Start(SHARED_INFOS* shared, const std::vector<PICTURE_SETTING>& settings);
  // Waits until every worker has ended.
  void Finish();
  // The decoded picture of a setting given to Start, or null when it was not decoded. Only
  // after Finish.
  const PREFETCHED_PICTURE* Find(const PICTURE_SETTING& setting) const;
  // Waits for the workers and frees every picture.
  void Clear();

 private:
  struct JOB {
    PICTURE_SETTING m_setting;
    char m_szWanted[MAX_PATH_LENGTH];  // the file name the setting gives
    RES_PACKER_DATA m_entry;           // the entry's bytes when this job read them
    const RES_PACKER_DATA* m_pData;    // the bytes to decode (this job's or an earlier one's)
    PREFETCHED_PICTURE m_picture;
    bool m_bFound;  // the entry the name finds was met
    bool m_bDecoded;
  };

  // The package walk's visit: reads the entry for every job it is the first match of.
  static bool ReadWanted(const RES_PACKER_ENTRY& entry, FILE* file, void* prefetch);
  static void* Work(void* prefetch);
  // Decodes the jobs still to take until there are none.
  void DecodeJobs();

  SHARED_INFOS* m_pShared = nullptr;  // the record given to Start
  std::vector<JOB> m_jobs;
  std::vector<pthread_t> m_workers;
  size_t m_nextJob = 0;
  pthread_mutex_t m_mutex = PTHREAD_MUTEX_INITIALIZER;
};
