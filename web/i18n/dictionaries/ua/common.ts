import type { Dictionary } from '../../deepMerge';

const common: Dictionary = {
  cancel: "Скасувати",
  save: "Зберегти",
  delete: "Видалити",
  confirm: "Підтвердити",
  create: "Створити",
  edit: "Редагувати",
  open: "Відкрити",
  close: "Закрити",
  add: "Додати",
  remove: "Прибрати",
  search: "Пошук",
  all: "Усі",
  yes: "Так",
  no: "Ні",
  loading: "Завантаження...",
  noData: "Поки що немає даних",
  words: "слів",
  wordsShort: "сл.",
  custom: "Власне",
  error: "Помилка",
  undo: "Скасувати дію",
  retry: "Повторити",
  back: "Назад",
  next: "Далі",
  none: "Немає",
  on: "Увімк.",
  off: "Вимк.",
  gotIt: "Зрозуміло",
};

export default common;
