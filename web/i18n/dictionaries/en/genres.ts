import type { Dictionary } from '../../deepMerge';

const genres: Dictionary = {
  fantasy: "Fantasy",
  scienceFiction: "Science Fiction",
  romance: "Romance",
  thriller: "Thriller",
  mystery: "Mystery",
  horror: "Horror",
  historicalFiction: "Historical Fiction",
  literaryFiction: "Literary Fiction",
  youngAdult: "Young Adult",
  other: "Other",
};

export default genres;
