import type { Dictionary } from '../../deepMerge';

const categoriesSettings: Dictionary = {
  title: "Категорії коментарів",
  description: "Категорії розфарбовують коментарі цього проєкту. П'ять вбудованих не можна перейменувати чи видалити; колір можна вибрати будь-який, а також додати власні категорії.",
  noProject: "Відкрийте проєкт, щоб налаштувати його категорії.",
  newCategoryPlaceholder: "Назва нової категорії",
  addButton: "Додати",
  builtInBadge: "Вбудована",
  usageCount: "використано: {n}",
  labelRequired: "Вкажіть назву категорії",
  labelInputLabel: "Назва категорії",
  colorLabel: "Колір категорії",
  deleteBlockedBuiltIn: "Вбудовані категорії видалити не можна",
  deleteBlockedInUse: "Використовується в коментарях ({n}) — спершу перенесіть їх до іншої категорії",
};

export default categoriesSettings;
