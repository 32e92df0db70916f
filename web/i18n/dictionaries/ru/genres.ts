import type { Dictionary } from '../../deepMerge';

const genres: Dictionary = {
  fantasy: "Фэнтези",
  scienceFiction: "Научная фантастика",
  romance: "Любовный роман",
  thriller: "Триллер",
  mystery: "Детектив",
  horror: "Ужасы",
  historicalFiction: "Исторический роман",
  literaryFiction: "Художественная проза",
  youngAdult: "Подростковая литература",
  other: "Другое",
};

export default genres;
