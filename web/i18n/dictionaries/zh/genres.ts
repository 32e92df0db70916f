import type { Dictionary } from '../../deepMerge';

const genres: Dictionary = {
  fantasy: "奇幻",
  scienceFiction: "科幻",
  romance: "言情",
  thriller: "惊悚",
  mystery: "悬疑",
  horror: "恐怖",
  historicalFiction: "历史小说",
  literaryFiction: "纯文学",
  youngAdult: "青少年小说",
  other: "其他",
};

export default genres;
