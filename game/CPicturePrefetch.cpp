#include "game/CPicturePrefetch.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "engine3d/C3DTexture.h"
#include "foundation/ResPacker.h"
#include "foundation/SharedInfos.h"
#include "game/TextureFromParam.h"

namespace {

// A texture that keeps the decoded pixels its reader hands over instead of uploading them.
class CPictureCapture : public C3DTexture {
 public:
  explicit CPictureCapture(PREFETCHED_PICTURE* picture) : m_pPicture(picture) {}
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t, const char*) override {
    const size_t size = size_t{width} * height * (bitsPerPixel / 8u);
    m_pPicture->m_pPixels.reset(new (std::nothrow) uint8_t[size]);
    if (!m_pPicture->m_pPixels) return RESULT_FAILED;
    memcpy(m_pPicture->m_pPixels.get(), pixels, size);
    m_pPicture->m_wWidth = width;
    m_pPicture->m_wHeight = height;
    m_pPicture->m_bBitsPerPixel = bitsPerPixel;
    return RESULT_OK;
  }

 private:
  PREFETCHED_PICTURE* m_pPicture;
};

}  // namespace

CPicturePrefetch::~CPicturePrefetch() { Finish(); }

void CPicturePrefetch::Start(SHARED_INFOS* shared, const std::vector<PICTURE_SETTING>& settings) {
  Clear();
  if (!shared || !shared->m_resPacker.m_pFile) return;
  m_pShared = shared;
  m_jobs.reserve(settings.size());
  for (const PICTURE_SETTING& setting : settings) {
    JOB job{setting, {}, {}, nullptr, {}, false, false};
    ReadPictureName(shared->m_pAppliParameters, setting.m_pszSection, setting.m_pszKey,
                    setting.m_pszDefault, job.m_szWanted, sizeof(job.m_szWanted));
    if (job.m_szWanted[0] != '\0') m_jobs.push_back(std::move(job));
  }
  // One walk over the package reads every entry wanted, as the lookup would find it: the first
  // whose name starts with the name wanted.
  eWalkResPacker(shared->m_resPacker.m_pFile, ReadWanted, this);
  m_nextJob = 0;
  const long workers = WorkerCount();
  for (long i = 0; i < workers; i++) {
    pthread_t worker;
    if (pthread_create(&worker, nullptr, Work, this) == 0) m_workers.push_back(worker);
  }
}

bool CPicturePrefetch::ReadWanted(const RES_PACKER_ENTRY& entry, FILE* file, void* prefetch) {
  std::vector<JOB>& jobs = static_cast<CPicturePrefetch*>(prefetch)->m_jobs;
  const RES_PACKER_DATA* data = nullptr;
  bool tried = false;
  bool wanting = false;
  for (JOB& job : jobs) {
    if (job.m_bFound) continue;
    if (strncasecmp(job.m_szWanted, entry.m_pszName, strlen(job.m_szWanted)) != 0) {
      wanting = true;
      continue;
    }
    // The entry this name finds, read or not: a later entry is never taken for it. The first
    // job it finds reads it, as the loading would; the others share those bytes.
    job.m_bFound = true;
    if (!tried) {
      tried = true;
      const _RES_PACKER packer = {entry.m_dwSize, file, {}};
      if (eResPackerRead(&packer, &job.m_entry) >= 0) data = &job.m_entry;
    }
    job.m_pData = data;
    snprintf(job.m_picture.m_szEntry, sizeof(job.m_picture.m_szEntry), "%s", entry.m_pszName);
  }
  return wanting;
}

void* CPicturePrefetch::Work(void* prefetch) {
  static_cast<CPicturePrefetch*>(prefetch)->DecodeJobs();
  return nullptr;
}

void CPicturePrefetch::DecodeJobs() {
  for (;;) {
    pthread_mutex_lock(&m_mutex);
    const size_t index = m_nextJob < m_jobs.size() ? m_nextJob++ : m_jobs.size();
    pthread_mutex_unlock(&m_mutex);
    if (index == m_jobs.size()) return;
    JOB& job = m_jobs[index];
    if (!job.m_pData || job.m_pData->m_dwSize == 0) continue;
    CPictureCapture capture(&job.m_picture);
    capture.Load(m_pShared);
    job.m_bDecoded = capture.MakeTextureFromAddress(job.m_pData->m_pBytes.get(),
                                                    job.m_pData->m_dwSize, 0,
                                                    job.m_picture.m_szEntry) >= 0;
  }
}

void CPicturePrefetch::Finish() {
  for (pthread_t worker : m_workers) pthread_join(worker, nullptr);
  m_workers.clear();
  // Without a worker the decodes that were left are not made: those pictures load as usual.
}

const PREFETCHED_PICTURE* CPicturePrefetch::Find(const PICTURE_SETTING& setting) const {
  for (const JOB& job : m_jobs) {
    if (job.m_bDecoded && strcmp(job.m_setting.m_pszSection, setting.m_pszSection) == 0 &&
        strcmp(job.m_setting.m_pszKey, setting.m_pszKey) == 0)
      return &job.m_picture;
  }
  return nullptr;
}

void CPicturePrefetch::Clear() {
  Finish();
  m_jobs.clear();
  m_jobs.shrink_to_fit();
}
