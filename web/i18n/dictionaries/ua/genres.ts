import type { Dictionary } from '../../deepMerge';

const genres: Dictionary = {
  fantasy: "Фентезі",
  scienceFiction: "Наукова фантастика",
  romance: "Любовний роман",
  thriller: "Трилер",
  mystery: "Детектив",
  horror: "Жахи",
  historicalFiction: "Історичний роман",
  literaryFiction: "Художня проза",
  youngAdult: "Підліткова література",
  other: "Інше",
};

export default genres;
