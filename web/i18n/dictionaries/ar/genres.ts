import type { Dictionary } from '../../deepMerge';

const genres: Dictionary = {
  fantasy: "فانتازيا",
  scienceFiction: "خيال علمي",
  romance: "رومانسية",
  thriller: "إثارة",
  mystery: "غموض",
  horror: "رعب",
  historicalFiction: "رواية تاريخية",
  literaryFiction: "أدب روائي",
  youngAdult: "أدب اليافعين",
  other: "أخرى",
};

export default genres;
